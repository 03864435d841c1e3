/*
 * Creates GDI fonts in the game's face, keeps them by size, weight and slant, and measures lines
 * with them. Measure gives the logical end of each character, and DeviceAdvances turns those ends
 * into device steps for drawing.
 */
#include "platform/win32/GameFonts.h"

#include <algorithm>
#include <cmath>

#include "platform/MissingFile.h"
#include "platform/RegularFile.h"

namespace platform {

GameFonts::~GameFonts() {
    for (auto& entry : fonts_) DeleteObject(entry.second);
    if (added_ != nullptr) RemoveFontMemResourceEx(added_);
}

// Once a face is added, later calls return true without looking at their path.
bool GameFonts::AddFace(const std::string& path) {
    if (added_ != nullptr) return true;
    std::optional<std::string> bytes = ReadRegularFile(path, kMaxGameFontBytes);
    DWORD faces = 0;
    if (bytes && !bytes->empty())
        added_ = AddFontMemResourceEx(bytes->data(), static_cast<DWORD>(bytes->size()), nullptr, &faces);
    if (added_ == nullptr || faces == 0) {
        added_ = nullptr;
        ReportMissingFileOnce("font", path);
        return false;
    }
    return true;
}

// The cache owns the handle, so callers must not delete it. Sizes below 1 become 1, since a height
// of 0 would ask GDI for a default size.
HFONT GameFonts::Get(int pixelSize, bool bold, bool italic) {
    pixelSize = std::max(pixelSize, 1);
    const auto key = std::make_tuple(pixelSize, bold, italic);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    LOGFONTW face{};
    face.lfHeight = -pixelSize;  // negative: the em, not the cell
    face.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    face.lfItalic = italic ? TRUE : FALSE;
    face.lfCharSet = SHIFTJIS_CHARSET;
    face.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    face.lfQuality = ANTIALIASED_QUALITY;
    face.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::copy(std::begin(kGameFontFace), std::end(kGameFontFace), face.lfFaceName);
    HFONT font = CreateFontIndirectW(&face);
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return fonts_.emplace(key, font).first->second;
}

LineLayout GameFonts::Measure(HDC dc, const std::wstring& text, int pixelSize, bool bold, bool italic) {
    LineLayout line;
    line.ends.resize(text.size());
    // Widths come from the regular weight even for bold text, so bold does not change the spacing;
    // ascent and height come from the real weight.
    const HGDIOBJ before = SelectObject(dc, Get(pixelSize, false, italic));
    SIZE extent{};
    GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, line.ends.data(), &extent);
    SelectObject(dc, Get(pixelSize, bold, italic));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    line.ascent = static_cast<int>(metrics.tmAscent);
    line.height = static_cast<int>(metrics.tmHeight);
    return line;
}

std::vector<int> DeviceAdvances(const LineLayout& line, int x, double ratio) {
    auto edge = [x, ratio](long long logical) {
        return static_cast<long long>(std::floor(static_cast<double>(x + logical) * ratio + 0.5));
    };
    std::vector<int> advances(line.ends.size());
    long long start = 0;
    for (std::size_t i = 0; i < advances.size(); ++i) {
        advances[i] = static_cast<int>(edge(line.ends[i]) - edge(start));
        start = line.ends[i];
    }
    return advances;
}

}  // namespace platform

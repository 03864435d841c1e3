#include "platform/win32/GameFonts.h"

#include <algorithm>

#include "platform/MissingFile.h"
#include "platform/RegularFile.h"

namespace platform {

GameFonts::~GameFonts() {
    for (auto& entry : fonts_) DeleteObject(entry.second);
    if (added_ != nullptr) RemoveFontMemResourceEx(added_);
}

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

}  // namespace platform

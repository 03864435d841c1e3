/*
 * Decodes a picture held in memory into 32-bit pixels without transparency. ReadPictureFile reads
 * the file and passes its bytes to DecodePicture, which chains a WIC stream, decoder, first frame
 * and BGRA converter, copies the pixels out and blends each over white. A failing step yields
 * nothing, and the COM objects are released as their scope ends.
 */
#include "platform/win32/WicPicture.h"

#include "platform/win32/WindowsApi.h"

#include <wincodec.h>

#include "platform/PictureHeader.h"

namespace platform {
namespace {

// Releases a COM object at the end of its scope.
template <typename Interface>
class Com {
public:
    Com() = default;
    ~Com() {
        if (object_ != nullptr) object_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // For calls that create an object. The holder must still be empty, since a pointer already
    // held would be overwritten unreleased.
    Interface** Out() { return &object_; }
    Interface* operator->() const { return object_; }
    Interface* Get() const { return object_; }

private:
    Interface* object_ = nullptr;
};

// Straight alpha over white, per channel.
std::uint32_t OverWhite(std::uint32_t bgra) {
    // Read as a little-endian word, BGRA bytes have blue lowest and alpha on top.
    const std::uint32_t alpha = bgra >> 24;
    std::uint32_t pixel = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = (bgra >> shift) & 0xFF;
        // The 127 rounds to nearest: channel 0 at alpha 128 gives (0 + 255 * 127 + 127) / 255 =
        // 127.
        pixel |= ((channel * alpha + 255 * (255 - alpha) + 127) / 255) << shift;
    }
    return pixel;
}

}  // namespace

std::optional<Picture> DecodePicture(std::string_view bytes) {
    if (!PictureFitsCap(bytes)) return std::nullopt;
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.Out()))))
        return std::nullopt;
    // The stream reads from bytes in place, so they must stay until CopyPixels is done.
    Com<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()))))
        return std::nullopt;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    // The chain stops at the first failure, so no step uses an object that was not made.
    if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.Out())) ||
        FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    UINT width = 0, height = 0;
    // The decoder's own size is held to the cap again, as it decides the allocation below.
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMaxPictureSide ||
        height > kMaxPictureSide)
        return std::nullopt;
    Picture picture{static_cast<int>(width), static_cast<int>(height),
                    std::vector<std::uint32_t>(std::size_t{width} * height)};
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(picture.pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(picture.pixels.data()))))
        return std::nullopt;
    for (std::uint32_t& pixel : picture.pixels) pixel = OverWhite(pixel);
    return picture;
}

std::optional<Picture> ReadPictureFile(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem) {
    const std::optional<std::string> bytes = ReadRegularFile(path, maxBytes, problem);
    if (!bytes) return std::nullopt;
    return DecodePicture(*bytes);
}

}  // namespace platform

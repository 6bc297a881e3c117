/*
 * Captures a window as drawn, frame included, by copying its window DC into a compatible bitmap,
 * reading that back as 24-bit rows and writing a BMP file header, info header and pixels. Returns
 * false for an empty window rect or a failed write.
 */
#include "win32/harness/screen_capture.h"

#include <cstdio>
#include <vector>

namespace zanver::win32::harness {

bool save_window_picture(HWND window, const std::wstring& file) {
    // Repaints frame and children at once, so the copied pixels are current.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // The bitmap is selected out before GetDIBits, which needs it not selected into any device
    // context.
    SelectObject(memory, old);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up, as BMP files keep their rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Rows are padded to 4 bytes: width 101 gives 303 bytes, stored as 304.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    GetDIBits(memory, picture, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(window, screen);

    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    // The file size is both headers (14 + 40 bytes) plus the pixel rows.
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
    std::FILE* out = _wfopen(file.c_str(), L"wb");
    if (!out) return false;
    const bool written = std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(&info, sizeof info, 1, out) == 1 &&
                         std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    // Buffered bytes can still fail to write at close, so its result counts.
    return std::fclose(out) == 0 && written;
}

}  // namespace zanver::win32::harness

/*
 * Scales window sizes and fonts to a given DPI. The newer user32 functions are looked up by name
 * once each and kept in statics. When one is absent or fails, the code falls back to the screen's
 * system DPI, the DPI-unaware frame adjustment, or the system metrics rescaled by hand.
 */
#include "win32/dpi.h"

namespace zanver::win32::dpi {

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using MetricsForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

template <class Function>
Function user32(const char* name) {
    // The result is null when user32 lacks the export, and every caller checks for that.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT system_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Falls back to base (96) when the device reports no positive value.
    return dpi > 0 ? static_cast<UINT>(dpi) : base;
}

}  // namespace

UINT of(HWND window) {
    static const auto for_window = user32<DpiForWindow>("GetDpiForWindow");
    if (for_window && window) {
        const UINT dpi = for_window(window);
        // A zero result falls through to the system DPI.
        if (dpi != 0) return dpi;
    }
    return system_dpi();
}

void set_client_size(HWND window, int width, int height, UINT dpi) {
    static const auto adjust = user32<AdjustForDpi>("AdjustWindowRectExForDpi");
    // For example, 400 x 300 at 144 DPI asks for a client area of 600 x 450.
    RECT frame{0, 0, scale(width, dpi), scale(height, dpi)};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    // The fallback adjusts the frame for the system's metrics, not for `dpi`.
    if (!adjust || !adjust(&frame, style, FALSE, ex_style, dpi)) AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    // Only the size changes; the window stays where it is.
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT message_font(UINT dpi, bool bold, bool underline) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    static const auto for_dpi = user32<MetricsForDpi>("SystemParametersInfoForDpi");
    LOGFONTW font{};
    if (for_dpi && for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        font = metrics.lfMessageFont;
    } else if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font = metrics.lfMessageFont;
        // These metrics are at the system DPI, so the height is rescaled: -12 at 96 becomes -18 at
        // 144.
        font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(system_dpi()));
    } else {
        // A 9-point face: at 96 DPI this gives a height of -12, and a negative height selects by
        // character height.
        font.lfHeight = -MulDiv(9, static_cast<int>(dpi), 72);
        lstrcpyW(font.lfFaceName, L"MS Shell Dlg 2");
    }
    if (bold) font.lfWeight = FW_BOLD;
    font.lfUnderline = underline ? TRUE : FALSE;
    return CreateFontIndirectW(&font);
}

}  // namespace zanver::win32::dpi

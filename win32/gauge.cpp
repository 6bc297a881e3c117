/*
 * Runs the gauge window class: each gauge gets a heap State at WM_NCCREATE, kept in GWLP_USERDATA
 * and freed at WM_NCDESTROY. Setters pass the new values through update, which repaints only when
 * the whole percent changes, and paint draws the frame and a bar sized by that percent. Getters
 * and setters do nothing, or return 0, for a window with no State. window_class must be called
 * before a gauge is created, as it registers the class once.
 */
#include "win32/gauge.h"

namespace zanver::win32::gauge {

namespace {

constexpr const wchar_t* class_name = L"ZanverGauge";

struct State {
    std::size_t maximum = 0;
    std::size_t position = 0;
};

State* state_of(HWND gauge) { return reinterpret_cast<State*>(GetWindowLongPtrW(gauge, GWLP_USERDATA)); }

// A position past the maximum counts as the maximum, so the result stays 0 to 100: 250 of 200
// gives 100, 1 of 3 gives 33.
int percent_of(const State& state) {
    if (state.maximum == 0) return 0;
    const std::size_t position = state.position < state.maximum ? state.position : state.maximum;
    // Whole percent, without the overflow position * 100 could meet on huge sources.
    return static_cast<int>(static_cast<unsigned long long>(position) * 100ULL / state.maximum);
}

void paint(HWND gauge) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(gauge, &paint);
    RECT area{};
    GetClientRect(gauge, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    // The brush is made and deleted on every paint.
    HBRUSH frame = CreateSolidBrush(frame_colour);
    FrameRect(dc, &area, frame);
    DeleteObject(frame);
    RECT inner = area;
    InflateRect(&inner, -1, -1);
    if (const State* state = state_of(gauge); state && inner.right > inner.left) {
        // An inner width of 198 at 35 percent fills 198 * 35 / 100 = 69 pixels.
        const int filled = (inner.right - inner.left) * percent_of(*state) / 100;
        if (filled > 0) {
            RECT bar = inner;
            bar.right = inner.left + filled;
            HBRUSH lime = CreateSolidBrush(fill_colour);
            FillRect(dc, &bar, lime);
            DeleteObject(lime);
        }
    }
    EndPaint(gauge, &paint);
}

LRESULT CALLBACK gauge_proc(HWND gauge, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // The State exists before any later message; the break lets DefWindowProcW return TRUE so
    // creation goes on.
    case WM_NCCREATE: SetWindowLongPtrW(gauge, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State)); break;
    case WM_NCDESTROY:
        delete state_of(gauge);
        // Cleared so that state_of gives null from then on.
        SetWindowLongPtrW(gauge, GWLP_USERDATA, 0);
        break;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT, without flicker
    case WM_PAINT: paint(gauge); return 0;
    default: break;
    }
    return DefWindowProcW(gauge, message, wparam, lparam);
}

void register_class() {
    // The lambda runs once; a failed registration is not tried again.
    static const bool registered = [] {
        WNDCLASSW gauge_class{};
        gauge_class.lpfnWndProc = gauge_proc;
        gauge_class.hInstance = GetModuleHandleW(nullptr);
        gauge_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        gauge_class.lpszClassName = class_name;
        return RegisterClassW(&gauge_class) != 0;
    }();
    (void)registered;
}

// Repaints only when the filled part changes: a run moves the position every line.
void update(HWND gauge, State& state, State changed) {
    // With a maximum of 1000, positions 3 to 9 all show 0 percent and cause no repaint; 10 reaches
    // 1 and repaints.
    const int before = percent_of(state);
    state = changed;
    if (percent_of(state) != before) InvalidateRect(gauge, nullptr, FALSE);
}

}  // namespace

const wchar_t* window_class() {
    register_class();
    return class_name;
}

void set_maximum(HWND gauge, std::size_t maximum) {
    if (State* state = state_of(gauge)) update(gauge, *state, {maximum, state->position});
}

void set_position(HWND gauge, std::size_t position) {
    if (State* state = state_of(gauge)) update(gauge, *state, {state->maximum, position});
}

std::size_t maximum(HWND gauge) {
    const State* state = state_of(gauge);
    return state ? state->maximum : 0;
}

std::size_t position(HWND gauge) {
    const State* state = state_of(gauge);
    return state ? state->position : 0;
}

int percent(HWND gauge) {
    const State* state = state_of(gauge);
    return state ? percent_of(*state) : 0;
}

}  // namespace zanver::win32::gauge

#include "win32/preview_window.h"

#include "conversion/windows/utf16.h"
#include "form/captions.h"
#include "form/preview_layout.h"
#include "form/preview_model.h"
#include "form/spring_form.h"
#include "win32/control_ids.h"
#include "win32/window_metrics.h"
#include "win32/window_procedure.h"
#include "win32/window_text.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace quelix::win32_ui {
namespace {

using quelix::win32::widen;

// Posted by the worker when its picture is ready.
constexpr UINT kComputedMessage = WM_APP + 1;
// The pause in typing after which the picture follows the fields.
constexpr UINT_PTR kPauseTimer = 1;

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
// The client area at 96 dpi when the window first opens.
constexpr int kClientWidth = 560;
constexpr int kClientHeight = 580;
// The least it takes beside the form, so that its views, captions and figures show whole.
constexpr int kMinimumClientWidth = 400;
constexpr int kMinimumClientHeight = 440;

constexpr int kViewIds[kPreviewViewCount] = {kTopViewId, kFrontViewId, kTurnedViewId};
// Line n of the figures: its value kPreviewFigureValueId + n, its caption kFigureCaptionId + n.
constexpr int figureValueId(std::size_t row)
{
    return kPreviewFigureValueId + static_cast<int>(row);
}
static_assert(kHelixLengthId == kPreviewFigureValueId + 4);
constexpr std::string_view kViewCaptions[kPreviewViewCount]
    = {form::caption::kTopView, form::caption::kFrontView, form::caption::kTurnedView};
// The captions' own IDs: above the views, and before each figure.
constexpr int kViewCaptionId = 311;
constexpr int kFigureCaptionId = kPreviewFigureCaptionId;
static_assert(kPreviewFigureValueId + static_cast<int>(form::kPreviewFigureRows) <= kFigureCaptionId);

POINT toPixel(Point2 point)
{
    // GDI takes 32-bit coordinates; a fitted picture stays far inside them.
    const auto clamp = [](double v) { return static_cast<LONG>(std::lround(std::clamp(v, -1.0e6, 1.0e6))); };
    return {clamp(point.x), clamp(point.y)};
}

void polyline(HDC dc, const std::vector<Point2>& points)
{
    std::vector<POINT> pixels;
    pixels.reserve(points.size());
    for (const Point2& point : points)
        pixels.push_back(toPixel(point));
    if (pixels.size() >= 2)
        ::Polyline(dc, pixels.data(), static_cast<int>(pixels.size()));
}

void runs(HDC dc, const std::vector<Segment>& segments)
{
    for (const std::vector<Point2>& run : form::joinRuns(segments))
        polyline(dc, run);
}

HPEN pen(const form::Stroke& stroke, double scale)
{
    return ::CreatePen(PS_SOLID, std::max(1, static_cast<int>(std::lround(stroke.width * scale))),
        RGB(stroke.colour.red, stroke.colour.green, stroke.colour.blue));
}

} // namespace

std::unique_ptr<PreviewWindow> PreviewWindow::create(HINSTANCE instance, HWND owner, std::string_view title)
{
    static const bool registered = [instance] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WindowProcedure<PreviewWindow>::route;
        windowClass.hInstance = instance;
        windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kPreviewClassName;
        WNDCLASSEXW viewClass{};
        viewClass.cbSize = sizeof viewClass;
        viewClass.lpfnWndProc = &PreviewWindow::viewProcedure;
        viewClass.hInstance = instance;
        viewClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        viewClass.lpszClassName = kPreviewViewClassName;
        return ::RegisterClassExW(&windowClass) != 0 && ::RegisterClassExW(&viewClass) != 0;
    }();
    if (!registered)
        return nullptr;
    std::unique_ptr<PreviewWindow> preview(new PreviewWindow(owner));
    const HWND created = ::CreateWindowExW(0, kPreviewClassName, wide(title).c_str(), kWindowStyle, CW_USEDEFAULT,
        CW_USEDEFAULT, 0, 0, owner, nullptr, instance, preview.get());
    if (created == nullptr)
        return nullptr;
    return preview;
}

PreviewWindow::PreviewWindow(HWND owner)
    : owner_(owner)
{
}

PreviewWindow::~PreviewWindow()
{
    // The worker holds only its own copies; its picture is simply not shown.
    if (worker_.joinable())
        worker_.join();
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    if (font_ != nullptr)
        ::DeleteObject(font_);
}

LRESULT CALLBACK PreviewWindow::viewProcedure(HWND view, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<PreviewWindow*>(::GetWindowLongPtrW(::GetParent(view), GWLP_USERDATA));
    if (self == nullptr)
        return ::DefWindowProcW(view, message, wParam, lParam);
    const bool turns = ::GetDlgCtrlID(view) == kTurnedViewId;
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(view, &paint);
        self->paintView(view, dc);
        ::EndPaint(view, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (turns) {
            ::SetCapture(view);
            self->model_.pressAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        }
        return 0;
    case WM_MOUSEMOVE:
        if (turns && (wParam & MK_LBUTTON) != 0 && ::GetCapture() == view
            && self->model_.dragTo(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
            self->compute();
        return 0;
    case WM_LBUTTONUP:
        if (::GetCapture() == view)
            ::ReleaseCapture();
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, turns ? IDC_SIZEALL : IDC_ARROW));
        return TRUE;
    default:
        return ::DefWindowProcW(view, message, wParam, lParam);
    }
}

LRESULT PreviewWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        dpi_ = dpiOf(window_);
        createControls();
        return 0;
    case WM_SIZE:
        layOut();
        schedule();
        return 0;
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wParam);
        takeSuggestedRect(window_, lParam);
        layOut();
        return 0;
    }
    case WM_TIMER:
        if (wParam == kPauseTimer)
            compute();
        return 0;
    case kComputedMessage:
        computed();
        return 0;
    case WM_KEYDOWN:
        // Escape closes the preview, as it closes the spring window.
        if (wParam != VK_ESCAPE)
            return ::DefWindowProcW(window_, message, wParam, lParam);
        ::ShowWindow(window_, SW_HIDE);
        return 0;
    case WM_CONTEXTMENU: {
        // コピー: every figure as key=value lines, as quelix-convert --figures prints them.
        const HMENU menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, kCopyFiguresCommandId, wide(form::caption::kCopyFigures).c_str());
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (at.x == -1 && at.y == -1) // from the keyboard
            ::ClientToScreen(window_, &at);
        ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, window_, nullptr);
        ::DestroyMenu(menu);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kCopyFiguresCommandId) {
            const std::string lines = form::figuresToCopy(model_.fields());
            std::wstring text;
            for (const wchar_t c : widen(lines)) {
                if (c == L'\n')
                    text += L'\r';
                text += c;
            }
            if (!text.empty())
                copyText(window_, text);
        }
        return 0;
    case WM_CLOSE:
        // Closing hides the preview; F5 brings it back as it was.
        ::ShowWindow(window_, SW_HIDE);
        return 0;
    default:
        return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

void PreviewWindow::createControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    const auto child = [&](const wchar_t* className, const std::wstring& text, DWORD style, int id) {
        ::CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        child(L"STATIC", wide(kViewCaptions[view]), SS_LEFT | SS_NOPREFIX, kViewCaptionId + static_cast<int>(view));
        child(kPreviewViewClassName, L"", WS_BORDER, kViewIds[view]);
    }
    // As many lines as a spring's figures take; a helix's five captioned before a picture
    // comes. Each value is a read-only edit, so that it can be selected and copied.
    const auto figureCaptions = form::previewFigureCaptions();
    for (std::size_t figure = 0; figure < form::kPreviewFigureRows; ++figure) {
        child(L"STATIC", figure < figureCaptions.size() ? wide(figureCaptions[figure]) : std::wstring(),
            SS_LEFT | SS_NOPREFIX, kFigureCaptionId + static_cast<int>(figure));
        child(L"EDIT", L"", ES_LEFT | ES_READONLY | ES_AUTOHSCROLL, figureValueId(figure));
    }
    child(L"STATIC", L"", SS_CENTER | SS_NOPREFIX, kRefusalMessageId);
    ::ShowWindow(::GetDlgItem(window_, kRefusalMessageId), SW_HIDE);
}

void PreviewWindow::layOut()
{
    if (font_ != nullptr)
        ::DeleteObject(font_);
    font_ = messageFont(dpi_);
    for (HWND child = ::GetWindow(window_, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    const HDC dc = ::GetDC(window_);
    const HGDIOBJ previousFont = ::SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // The widest figure caption, in this font: its column takes it whole.
    laidOutCaptions_.clear();
    int captionWidth = 0;
    for (std::size_t figure = 0; figure < form::kPreviewFigureRows; ++figure) {
        const std::wstring caption = windowText(::GetDlgItem(window_, kFigureCaptionId + static_cast<int>(figure)));
        laidOutCaptions_.append(caption).push_back(L'\n');
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
        captionWidth = std::max(captionWidth, static_cast<int>(extent.cx));
    }
    ::SelectObject(dc, previousFont);
    ::ReleaseDC(window_, dc);

    RECT clientRect{};
    ::GetClientRect(window_, &clientRect);
    const int clientWidth = static_cast<int>(clientRect.right);
    const int clientHeight = static_cast<int>(clientRect.bottom);
    const form::PreviewLayout layout
        = form::previewLayout(clientWidth, clientHeight, ::MulDiv(8, static_cast<int>(dpi_), 96),
            metrics.tmHeight + ::MulDiv(4, static_cast<int>(dpi_), 96), captionWidth);
    const auto place = [this](int id, const form::ClientRect& rect) {
        ::SetWindowPos(::GetDlgItem(window_, id), nullptr, rect.left, rect.top, rect.width, rect.height,
            SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        place(kViewCaptionId + static_cast<int>(view), layout.viewCaptions[view]);
        place(kViewIds[view], layout.views[view]);
    }
    for (std::size_t figure = 0; figure < form::kPreviewFigureRows; ++figure) {
        place(kFigureCaptionId + static_cast<int>(figure), layout.figureCaptions[figure]);
        place(figureValueId(figure), layout.figureValues[figure]);
    }
    place(kRefusalMessageId, layout.refusal);
    ::InvalidateRect(window_, nullptr, TRUE);
}

void PreviewWindow::show()
{
    if (!placed_) {
        placed_ = true;
        const auto frameSize = [this](int clientWidth, int clientHeight) {
            RECT frame{0, 0, ::MulDiv(clientWidth, static_cast<int>(dpi_), 96),
                ::MulDiv(clientHeight, static_cast<int>(dpi_), 96)};
            adjustWindowRect(frame, kWindowStyle, 0, false, dpi_);
            return SIZE{frame.right - frame.left, frame.bottom - frame.top};
        };
        placeBesideOwner(window_, owner_, frameSize(kClientWidth, kClientHeight),
            frameSize(kMinimumClientWidth, kMinimumClientHeight), dpi_);
    }
    const bool wasVisible = ::IsWindowVisible(window_) != 0;
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetForegroundWindow(window_);
    if (!wasVisible)
        compute();
}

void PreviewWindow::setFields(const ConvertRequest& fields)
{
    model_.setFields(fields);
    schedule();
}

void PreviewWindow::schedule()
{
    if (::IsWindowVisible(window_))
        ::SetTimer(window_, kPauseTimer, form::kPreviewPauseMilliseconds, nullptr);
}

void PreviewWindow::compute()
{
    ::KillTimer(window_, kPauseTimer);
    if (!model_.startComputing())
        return;
    if (worker_.joinable())
        worker_.join();

    std::array<PixelRect, kPreviewViewCount> rects;
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        RECT rect{};
        ::GetClientRect(::GetDlgItem(window_, kViewIds[view]), &rect);
        rects[view] = {0, 0, static_cast<double>(std::max<LONG>(rect.right, 1)),
            static_cast<double>(std::max<LONG>(rect.bottom, 1))};
    }
    const PreviewRequest request = model_.request(rects, dpi_ / 96.0);
    const HWND target = window_;
    auto work = [this, request, target] {
        PreviewPicture picture = drawPreview(request);
        {
            const std::lock_guard lock(resultLock_);
            result_ = std::move(picture);
        }
        ::PostMessageW(target, kComputedMessage, 0, 0);
    };
    try {
        worker_ = std::thread(std::move(work));
    } catch (const std::system_error&) {
        work(); // no thread to be had: the picture is computed here, later than usual
    }
}

void PreviewWindow::computed()
{
    std::optional<PreviewPicture> result;
    {
        const std::lock_guard lock(resultLock_);
        result.swap(result_);
    }
    if (!result)
        return;
    if (!model_.finishComputing()) {
        compute();
        return;
    }
    picture_ = std::move(*result);
    hasPicture_ = true;
    showPicture();
}

void PreviewWindow::showPicture()
{
    const form::PreviewPage page = form::previewPage(picture_);
    const bool refused = page.refused;
    ::SetDlgItemTextW(window_, kRefusalMessageId, widen(page.refusal).c_str());
    if (!refused) {
        std::wstring captions;
        for (std::size_t figure = 0; figure < form::kPreviewFigureRows; ++figure) {
            const bool shown = figure < page.rows.size();
            const std::wstring caption = shown ? wide(page.rows[figure].caption) : std::wstring();
            captions.append(caption).push_back(L'\n');
            ::SetDlgItemTextW(window_, kFigureCaptionId + static_cast<int>(figure), caption.c_str());
            ::SetDlgItemTextW(window_, figureValueId(figure), shown ? widen(page.rows[figure].text).c_str() : L"");
        }
        // The captions' column is as wide as the widest caption shown.
        if (captions != laidOutCaptions_)
            layOut();
    }
    // The refusal stands in place of the views and the figures; lines beyond the
    // picture's figures stay hidden.
    const auto unusedLine = [&page](int id) {
        for (std::size_t figure = page.rows.size(); figure < form::kPreviewFigureRows; ++figure) {
            if (id == figureValueId(figure) || id == kFigureCaptionId + static_cast<int>(figure))
                return true;
        }
        return false;
    };
    for (HWND child = ::GetWindow(window_, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        const bool isRefusal = id == kRefusalMessageId;
        ::ShowWindow(child, isRefusal == refused && (refused || !unusedLine(id)) ? SW_SHOW : SW_HIDE);
    }
    for (const int id : kViewIds)
        ::InvalidateRect(::GetDlgItem(window_, id), nullptr, FALSE);
}

void PreviewWindow::paintView(HWND view, HDC target) const
{
    RECT rect{};
    ::GetClientRect(view, &rect);
    // Painted off screen first, so that a turning view does not flicker.
    const HDC dc = ::CreateCompatibleDC(target);
    const HBITMAP bitmap
        = ::CreateCompatibleBitmap(target, std::max<LONG>(rect.right, 1), std::max<LONG>(rect.bottom, 1));
    const HGDIOBJ previousBitmap = ::SelectObject(dc, bitmap);
    ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));

    const auto index = static_cast<std::size_t>(
        std::find(std::begin(kViewIds), std::end(kViewIds), ::GetDlgCtrlID(view)) - std::begin(kViewIds));
    if (hasPicture_ && picture_.refusal.empty() && index < kPreviewViewCount) {
        const ViewPicture& picture = picture_.views[index];
        const double scale = dpi_ / 96.0;
        const HPEN guidePen = pen(form::kGuideStroke, scale);
        const HPEN circlePen = pen(form::kCircleStroke, scale);
        const HPEN wirePen = pen(form::kWireStroke, scale);
        const HPEN helixPen = pen(form::kHelixStroke, scale);
        const HGDIOBJ previousPen = ::SelectObject(dc, guidePen);
        for (const auto& line : picture.crossAndAxis)
            polyline(dc, line);
        ::SelectObject(dc, circlePen);
        polyline(dc, picture.baseCircle);
        // The wire's outline (a spring's, in the front view) under the centre line, so that
        // touching coils show.
        ::SelectObject(dc, wirePen);
        runs(dc, picture.wireOutline);
        ::SelectObject(dc, helixPen);
        runs(dc, picture.helix);
        ::SelectObject(dc, previousPen);
        ::DeleteObject(helixPen);
        ::DeleteObject(wirePen);
        ::DeleteObject(circlePen);
        ::DeleteObject(guidePen);
    }
    ::BitBlt(target, 0, 0, rect.right, rect.bottom, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, previousBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

} // namespace quelix::win32_ui

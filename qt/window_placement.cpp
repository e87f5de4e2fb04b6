#include "qt/window_placement.h"

#include "form/preview_layout.h"

#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

namespace quelix {

namespace {

form::ScreenRect screenRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

QRect availableScreen(const QWidget& owner)
{
    const QScreen* screen = owner.screen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void keepBesideOwner(QWidget& window, const QWidget& owner)
{
    const QRect frame = window.frameGeometry();
    const form::ScreenRect kept = form::keepBeside(screenRect(frame), screenRect(owner.frameGeometry()),
        screenRect(availableScreen(owner)), form::kBesideGapPixels);
    if (kept.left != frame.left() || kept.top != frame.top())
        window.move(kept.left, kept.top);
}

void placeBesideOwner(QWidget& window, const QWidget& owner, QSize size, QSize minimum)
{
    const QRect frame = owner.frameGeometry();
    const QSize frameExtra = frame.size() - owner.geometry().size();
    const QSize wanted = size.expandedTo(minimum) + frameExtra;
    const QSize least = minimum + frameExtra;
    const QScreen* screen = owner.screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const form::ScreenRect placed = form::placeBeside({frame.left(), frame.top(), frame.width(), frame.height()},
        wanted.width(), wanted.height(), least.width(), least.height(),
        {available.left(), available.top(), available.width(), available.height()}, form::kBesideGapPixels);
    window.resize(QSize(placed.width, placed.height) - frameExtra);
    window.move(placed.left, placed.top);
}

} // namespace quelix

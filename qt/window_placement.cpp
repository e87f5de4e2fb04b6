#include "qt/window_placement.h"

#include "form/preview_layout.h"

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <vector>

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
    const QRect available = availableScreen(owner);
    // Never larger than the screen's work area: a window bigger than the screen (the spring
    // window at 150 % on a small one) fits it and scrolls.
    const QSize wanted = (size.expandedTo(minimum) + frameExtra).boundedTo(available.size());
    const QSize least = (minimum + frameExtra).boundedTo(available.size());
    // The program's other windows on screen (the form, beside whose spring window a
    // preview opens), which it covers only where no side has room.
    std::vector<form::ScreenRect> others;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other != &owner && other->isVisible() && other->windowType() != Qt::Popup
            && other->windowType() != Qt::ToolTip)
            others.push_back(screenRect(other->frameGeometry()));
    }
    const form::ScreenRect placed = form::placeBesideAvoiding(screenRect(frame), others, wanted.width(),
        wanted.height(), least.width(), least.height(), screenRect(available), form::kBesideGapPixels);
    window.resize(QSize(placed.width, placed.height) - frameExtra);
    window.move(placed.left, placed.top);
}

} // namespace quelix

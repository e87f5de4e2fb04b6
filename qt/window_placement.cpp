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

} // namespace

void placeBesideOwner(QWidget& window, const QWidget& owner, QSize size, QSize minimum)
{
    const QRect frame = owner.frameGeometry();
    const QSize frameExtra = frame.size() - owner.geometry().size();
    const QSize wanted = size.expandedTo(minimum) + frameExtra;
    const QSize least = minimum + frameExtra;
    const QScreen* screen = owner.screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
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

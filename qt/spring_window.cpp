#include "qt/spring_window.h"

#include "form/captions.h"
#include "form/form_table.h"
#include "qt/figure_label.h"
#include "qt/form_pixels.h"
#include "qt/load_diagram_view.h"
#include "qt/message_box.h"
#include "qt/preview_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace quelix {
namespace {

using form::SpringControlKind;
using form::SpringControlRole;
using form_pixels::text;

// A cell's editor that hands each keystroke to the table at once, as the window's other
// fields do, rather than when the editing ends.
class TypedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            auto* self = const_cast<TypedCellDelegate*>(this);
            connect(line, &QLineEdit::textEdited, self, [self, line] { emit self->commitData(line); });
        }
        return editor;
    }
};

// The profile's table, whose Tab goes through its cells and then on to the window's next
// control, as the Win32 window's does, rather than round its cells again.
class ProfileTableWidget : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    // Whether Tab (`next`) or Shift+Tab leaves the table from its current cell.
    bool leavesTable(bool next) const
    {
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return rowCount() == 0;
        return next ? current.row() == rowCount() - 1 && current.column() == columnCount() - 1
                    : current.row() == 0 && current.column() == 0;
    }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if ((action == MoveNext || action == MovePrevious) && leavesTable(action == MoveNext))
            return {};
        return QTableWidget::moveCursor(action, modifiers);
    }
    // Tab in a cell's editor.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        if ((next || hint == QAbstractItemDelegate::EditPreviousItem) && leavesTable(next)) {
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            focusNextPrevChild(next);
            return;
        }
        QTableWidget::closeEditor(editor, hint);
    }
    // Come to by Tab, the first cell; by Shift+Tab, the last.
    void focusInEvent(QFocusEvent* event) override
    {
        QTableWidget::focusInEvent(event);
        if (rowCount() == 0)
            return;
        if (event->reason() == Qt::TabFocusReason)
            setCurrentCell(0, 0);
        else if (event->reason() == Qt::BacktabFocusReason)
            setCurrentCell(rowCount() - 1, columnCount() - 1);
    }
};

QTableWidget* makeProfileTable(QWidget* parent)
{
    auto* table = new ProfileTableWidget(0, static_cast<int>(form::kProfileColumnCount), parent);
    QStringList captions;
    for (const form::ProfileColumnDescription& column : form::kProfileColumns)
        captions << text(column.caption);
    table->setHorizontalHeaderLabels(captions);
    for (std::size_t n = 0; n < form::kProfileColumns.size(); ++n)
        table->setColumnWidth(
            static_cast<int>(n), form::twipsToPixels(form::kProfileColumns[n].widthTwips, form_pixels::kDpi));
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(form::twipsToPixels(form::kProfileRowTwips, form_pixels::kDpi));
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing in a cell starts editing it, as in a spreadsheet; Tab moves to the next cell.
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table->setItemDelegate(new TypedCellDelegate(table));
    return table;
}

QWidget* makeControl(const form::SpringControl& control, QWidget* parent)
{
    switch (control.kind) {
    case SpringControlKind::Label:
        return new QLabel(text(control.text), parent);
    case SpringControlKind::Edit:
        return new QLineEdit(text(control.text), parent);
    case SpringControlKind::Choice: {
        auto* choice = new QComboBox(parent);
        choice->setEditable(false);
        for (const std::string& item : form::springChoices(control.role))
            choice->addItem(QString::fromStdString(item));
        choice->setCurrentIndex(form::springChoiceDefault(control.role));
        return choice;
    }
    case SpringControlKind::Frame:
        return new QGroupBox(text(control.text), parent);
    case SpringControlKind::Figure:
        return new FigureLabel(parent);
    case SpringControlKind::Notes: {
        auto* notes = new QLabel(parent);
        notes->setTextFormat(Qt::PlainText);
        notes->setWordWrap(true);
        notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return notes;
    }
    case SpringControlKind::Button:
        return new QPushButton(text(control.text), parent);
    case SpringControlKind::FigureList: {
        auto* figures = new QPlainTextEdit(parent);
        figures->setReadOnly(true);
        figures->setFocusPolicy(Qt::ClickFocus); // selectable, not a tab stop
        figures->setLineWrapMode(QPlainTextEdit::NoWrap);
        return figures;
    }
    case SpringControlKind::Diagram:
        return new LoadDiagramView(parent);
    case SpringControlKind::Table:
        return makeProfileTable(parent);
    }
    return nullptr;
}

// The application's style, with a focus ring drawn on a button that has the focus: some
// styles (Fusion) draw the default button as they draw a focused one, so that the focus on
// 変換 could not be told from the focus on a field.
class FocusRingStyle : public QProxyStyle {
public:
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || button == nullptr || !option->state.testFlag(State_HasFocus)
            || !option->state.testFlag(State_KeyboardFocusChange))
            return;
        QStyleOptionFocusRect ring;
        ring.QStyleOption::operator=(*option);
        ring.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
        ring.backgroundColor = option->palette.color(QPalette::Button);
        drawPrimitive(PE_FrameFocusRect, &ring, painter, widget);
    }
};

// The smallest type a figure is set in to show whole.
constexpr qreal kSmallestPoints = 5;

// Puts the notes in a frameless scroll area at their place, so that every note shows: the
// label grows down with its lines and the area scrolls once they pass its foot.
void scrollNotes(QWidget* notes, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName("NotesScrollArea");
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setGeometry(notes->geometry());
    area->setWidget(notes);
    area->setFocusPolicy(Qt::NoFocus);
}

} // namespace

SpringWindow::SpringWindow(FormRequest formRequest)
    : QDialog(nullptr, Qt::Window)
    , formRequest_(std::move(formRequest))
{
    setObjectName("SpringWindow");
    setWindowTitle(text(form::caption::kSpringTitle));
    // The controls stand on a page of the table's size in a scroll area: where the screen is
    // smaller than the page, the window is made to fit it (placeBesideOwner()) and scrolls,
    // so that every control can still be reached.
    const QSize pageSize = form_pixels::size(form::kSpringFormWidthTwips, form::kSpringFormHeightTwips);
    auto* page = new QWidget;
    page->setObjectName("SpringPage");
    page->setFixedSize(pageSize);
    auto* area = new QScrollArea(this);
    area->setObjectName("SpringScrollArea");
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    setMaximumSize(pageSize);
    resize(pageSize);

    // In the table's order, so the figures, made after their frame, lie above it.
    for (const form::SpringControl& springControl : form::kSpringControls) {
        QWidget* widget = makeControl(springControl, page);
        widget->setObjectName(text(springControl.objectName));
        widget->setGeometry(form_pixels::rect(springControl));
        // Captions grow to their text where the font needs more room than the table gave them.
        if (springControl.kind == SpringControlKind::Label)
            widget->resize(widget->size().expandedTo(widget->sizeHint()));
        if (springControl.kind == SpringControlKind::Notes)
            scrollNotes(widget, page);
        controls_[static_cast<std::size_t>(springControl.role)] = widget;
    }

    QWidget* previous = nullptr;
    for (const form::SpringControl* springControl : form::springControlsInTabOrder()) {
        QWidget* next = control(springControl->role);
        if (previous != nullptr)
            setTabOrder(previous, next);
        previous = next;
    }
    auto* convertButton = static_cast<QPushButton*>(control(SpringControlRole::ConvertButton));
    convertButton->setDefault(true);
    // Made after the controls, so that it outlives the buttons it draws.
    auto* focusRing = new FocusRingStyle;
    focusRing->setParent(this);
    for (const form::SpringControl& springControl : form::kSpringControls) {
        if (springControl.kind == SpringControlKind::Button)
            control(springControl.role)->setStyle(focusRing);
    }
    // The first field has the focus when the window opens, as in the Windows window.
    control(form::springControlsInTabOrder().front()->role)->setFocus();

    for (const form::SpringControl& springControl : form::kSpringControls) {
        QWidget* widget = control(springControl.role);
        if (springControl.kind == SpringControlKind::Edit)
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, this, &SpringWindow::fieldsChanged);
        else if (springControl.role == SpringControlRole::DiameterKindChoice
            || springControl.role == SpringControlRole::LengthKindChoice)
            connect(static_cast<QComboBox*>(widget), &QComboBox::currentIndexChanged, this,
                [this, role = springControl.role](int index) { kindChosen(role, index); });
        else if (springControl.kind == SpringControlKind::Choice)
            connect(
                static_cast<QComboBox*>(widget), &QComboBox::currentIndexChanged, this, &SpringWindow::fieldsChanged);
    }
    connect(convertButton, &QPushButton::clicked, this, &SpringWindow::convertClicked);
    connect(static_cast<QPushButton*>(control(SpringControlRole::PreviewButton)), &QPushButton::clicked, this,
        &SpringWindow::previewClicked);
    connect(static_cast<QPushButton*>(control(SpringControlRole::CloseButton)), &QPushButton::clicked, this,
        &SpringWindow::hide);
    connect(static_cast<QPushButton*>(control(SpringControlRole::CopyButton)), &QPushButton::clicked, this,
        &SpringWindow::copyClicked);
    connect(profileTable(), &QTableWidget::itemChanged, this, &SpringWindow::fieldsChanged);
    connect(static_cast<QPushButton*>(control(SpringControlRole::ProfileAddButton)), &QPushButton::clicked, this,
        &SpringWindow::addProfileRow);
    connect(static_cast<QPushButton*>(control(SpringControlRole::ProfileRemoveButton)), &QPushButton::clicked, this,
        &SpringWindow::removeProfileRow);
    fieldsChanged();
}

void SpringWindow::formChanged()
{
    const std::string destination = form::springDestination(currentRequest());
    // The path in the file system's encoding, as the form reads its folder and name.
    auto* shown = static_cast<QLabel*>(control(SpringControlRole::DestinationValue));
    shown->setText(QFile::decodeName(QByteArray::fromStdString(destination)));
    shown->setToolTip(shown->text()); // whole, where a long path runs past the window's edge
}

void SpringWindow::kindChosen(SpringControlRole choice, int index)
{
    // The number typed meant the quantity the choice named before: it becomes the one
    // named now.
    const form::SpringEntry switched = form::switchedKind(shownEntry_, choice, index);
    const SpringControlRole field = choice == SpringControlRole::DiameterKindChoice ? SpringControlRole::DiameterEdit
                                                                                    : SpringControlRole::LengthEdit;
    auto* edit = static_cast<QLineEdit*>(control(field));
    {
        const QSignalBlocker quiet(edit);
        edit->setText(QString::fromStdString(switched.text(field)));
    }
    fieldsChanged();
}

QTableWidget* SpringWindow::profileTable() const
{
    return static_cast<QTableWidget*>(control(SpringControlRole::ProfileTable));
}

void SpringWindow::addProfileRow()
{
    QTableWidget* table = profileTable();
    const int row = table->rowCount();
    {
        const QSignalBlocker quiet(table);
        table->insertRow(row);
        for (int column = 0; column < table->columnCount(); ++column)
            table->setItem(row, column, new QTableWidgetItem());
    }
    table->setCurrentCell(row, 0);
    table->setFocus();
    fieldsChanged();
}

void SpringWindow::removeProfileRow()
{
    QTableWidget* table = profileTable();
    if (table->rowCount() == 0)
        return;
    const int current = table->currentRow();
    table->removeRow(current >= 0 ? current : table->rowCount() - 1);
    fieldsChanged();
}

void SpringWindow::copyClicked()
{
    QApplication::clipboard()->setText(QString::fromStdString(form::figuresToCopy(currentRequest())));
}

form::SpringEntry SpringWindow::currentEntry() const
{
    form::SpringEntry entry;
    for (const form::SpringControl& springControl : form::kSpringControls) {
        const QWidget* widget = control(springControl.role);
        if (springControl.kind == SpringControlKind::Edit)
            entry.text(springControl.role) = static_cast<const QLineEdit*>(widget)->text().toStdString();
        else if (springControl.kind == SpringControlKind::Choice)
            entry.choice(springControl.role) = static_cast<const QComboBox*>(widget)->currentIndex();
    }
    const QTableWidget* table = profileTable();
    entry.profileRows.resize(static_cast<std::size_t>(table->rowCount()));
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem* cell = table->item(row, column);
            if (cell != nullptr)
                entry.profileRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                    = cell->text().toStdString();
        }
    }
    return entry;
}

ConvertRequest SpringWindow::currentRequest() const
{
    return form::springRequest(currentEntry(), formRequest_());
}

void SpringWindow::fieldsChanged()
{
    const form::SpringEntry entry = currentEntry();
    shownEntry_ = entry;
    for (const form::SpringControl& springControl : form::kSpringControls) {
        control(springControl.role)->setEnabled(form::springInputUsed(entry, springControl.role));
        control(springControl.role)->setHidden(!form::springInputShown(entry, springControl.role));
    }
    const ConvertRequest request = form::springRequest(entry, formRequest_());
    const form::SpringSummary summary = form::springSummary(request, entry);
    // Nothing to copy while the fields are refused.
    control(SpringControlRole::CopyButton)->setEnabled(summary.accepted);
    formChanged();
    for (std::size_t n = 0; n < summary.figures.size(); ++n) {
        static_cast<QLabel*>(control(form::springFigureValue(n)))->setText(QString::fromStdString(summary.figures[n]));
        showWhole(form::springFigureValue(n));
    }
    static_cast<QLabel*>(control(SpringControlRole::Notes))->setText(QString::fromStdString(summary.notes));
    static_cast<QPlainTextEdit*>(control(SpringControlRole::CheckFigures))
        ->setPlainText(QString::fromStdString(summary.checkFigures));
    static_cast<LoadDiagramView*>(control(SpringControlRole::LoadDiagram))->setDiagram(summary.diagram);
    if (preview_ != nullptr)
        preview_->setFields(request);
}

void SpringWindow::showWhole(SpringControlRole figure)
{
    // A figure longer than its place (a rate with its exponent) grows to the left, into the
    // room its caption's text leaves, rather than lose its end.
    // Longer still, it is set in a smaller type.
    QWidget* value = control(figure);
    value->setFont(QFont());
    const QRect place = form_pixels::rect(form::springControl(figure));
    const QWidget* caption = control(static_cast<SpringControlRole>(static_cast<int>(figure) - 1));
    const int leftmost = caption->x() + caption->sizeHint().width() + caption->fontMetrics().averageCharWidth();
    const int needed = value->sizeHint().width();
    const int left = needed > place.width() ? std::max(place.right() + 1 - needed, leftmost) : place.left();
    value->setGeometry(left, place.top(), place.right() + 1 - left, place.height());
    QFont smaller = value->font();
    while (value->sizeHint().width() > value->width() && smaller.pointSizeF() > kSmallestPoints) {
        smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        value->setFont(smaller);
    }
}

void SpringWindow::convertClicked()
{
    const form::SpringEntry entry = currentEntry();
    lastRun_ = convert(form::springRequest(entry, formRequest_()), [this, &entry](const Message& message) {
        // Warnings are on screen already, in the notes.
        if (message.kind != Message::Kind::Warning)
            MessageBox::show(this, QString::fromStdString(form::springMessage(message.text, entry)));
    });
}

void SpringWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The focus ring shows from the start, as once a key has moved the focus: the
        // style draws it only then.
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focused = focusWidget())
            focused->update();
    }
}

void SpringWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Hidden, not minimised: a minimised window's preview stays where the user left it.
    if (preview_ != nullptr && !isMinimized())
        preview_->hide();
}

void SpringWindow::previewClicked()
{
    if (preview_ == nullptr) {
        preview_ = new PreviewWindow(this);
        preview_->setWindowTitle(text(form::caption::kSpringPreviewTitle));
        preview_->setFields(currentRequest());
        preview_->placeBeside(*this);
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

} // namespace quelix

#include "qt/spring_window.h"

#include "form/captions.h"
#include "form/form_table.h"
#include "qt/figure_label.h"
#include "qt/form_pixels.h"
#include "qt/message_box.h"
#include "qt/preview_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstddef>
#include <string>
#include <utility>

namespace quelix {
namespace {

using form::SpringControlKind;
using form::SpringControlRole;
using form_pixels::text;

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
    }
    return nullptr;
}

} // namespace

SpringWindow::SpringWindow(FormRequest formRequest)
    : QDialog(nullptr, Qt::Window)
    , formRequest_(std::move(formRequest))
{
    setObjectName("SpringWindow");
    setWindowTitle(text(form::caption::kSpringTitle));
    setFixedSize(form_pixels::size(form::kSpringFormWidthTwips, form::kSpringFormHeightTwips));

    // In the table's order, so the figures, made after their frame, lie above it.
    for (const form::SpringControl& springControl : form::kSpringControls) {
        QWidget* widget = makeControl(springControl, this);
        widget->setObjectName(text(springControl.objectName));
        widget->setGeometry(form_pixels::rect(springControl));
        // Captions grow to their text where the font needs more room than the table gave them.
        if (springControl.kind == SpringControlKind::Label)
            widget->resize(widget->size().expandedTo(widget->sizeHint()));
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
    for (const form::SpringControl& springControl : form::kSpringControls)
        control(springControl.role)->setEnabled(form::springInputUsed(entry, springControl.role));
    const ConvertRequest request = currentRequest();
    const form::SpringSummary summary = form::springSummary(request);
    // Nothing to copy while the fields are refused.
    control(SpringControlRole::CopyButton)->setEnabled(summary.accepted);
    formChanged();
    for (std::size_t n = 0; n < summary.figures.size(); ++n)
        static_cast<QLabel*>(control(form::springFigureValue(n)))->setText(QString::fromStdString(summary.figures[n]));
    static_cast<QLabel*>(control(SpringControlRole::Notes))->setText(QString::fromStdString(summary.notes));
    if (preview_ != nullptr)
        preview_->setFields(request);
}

void SpringWindow::convertClicked()
{
    lastRun_ = convert(currentRequest(), [this](const Message& message) {
        // Warnings are on screen already, in the notes.
        if (message.kind != Message::Kind::Warning)
            MessageBox::show(this, QString::fromStdString(form::springMessage(message.text)));
    });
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

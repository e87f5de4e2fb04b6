#include "qt/quelix_window.h"

#include "conversion/convert.h"
#include "form/captions.h"
#include "qt/directory_list.h"
#include "qt/drive_list.h"
#include "qt/form_pixels.h"
#include "qt/message_box.h"
#include "qt/preview_window.h"
#include "qt/spring_window.h"
#include "qt/window_placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace quelix {
namespace {

using form::ControlKind;
using form::ControlRole;
using form_pixels::text;

QWidget* makeControl(const form::FormControl& control, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::Label:
        return new QLabel(text(control.text), parent);
    case ControlKind::Edit:
        return new QLineEdit(text(control.text), parent);
    case ControlKind::Button:
        return new QPushButton(text(control.text), parent);
    case ControlKind::Frame:
        return new QGroupBox(text(control.text), parent);
    case ControlKind::Option:
        return new QRadioButton(text(control.text), parent);
    case ControlKind::DriveList:
        return new DriveList(parent);
    case ControlKind::DirectoryList:
        return new DirectoryList(parent);
    }
    return nullptr;
}

} // namespace

QuelixWindow::QuelixWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("Quelix");
    makeMenuBar();
    makeForm();
    orderTabs();
    connectControls();
    directoryList_->setFolder(".");
}

void QuelixWindow::makeMenuBar()
{
    // Above the form, outside it, so the form keeps its layout.
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    previewAction_ = menuBar_->addMenu(text(form::caption::kViewMenu))->addAction(text(form::caption::kPreviewItem));
    previewAction_->setShortcut(QKeySequence(text(form::caption::kPreviewShortcut)));
    springAction_
        = menuBar_->addMenu(text(form::caption::kSpringMenu))->addAction(text(form::caption::kSpringDesignItem));
}

void QuelixWindow::makeForm()
{
    form_ = new QWidget(this);
    form_->setObjectName("QuelixForm");
    form_->setFixedSize(form_pixels::size(form::kFormWidthTwips, form::kFormHeightTwips));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(form_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The frame first, since the options sit in it.
    QWidget* frame = makeControl(form::formControl(form::kOptionFrame), form_);
    controls_[static_cast<std::size_t>(form::kOptionFrame)] = frame;
    for (const form::FormControl& formControl : form::kFormControls) {
        QWidget*& widget = controls_[static_cast<std::size_t>(formControl.role)];
        if (widget == nullptr)
            widget = makeControl(formControl, formControl.kind == ControlKind::Option ? frame : form_);
        widget->setObjectName(text(formControl.objectName));
        widget->setGeometry(form_pixels::rect(formControl));
        // Captions grow to their text where the font needs more room than the form gave them.
        if (formControl.kind == ControlKind::Label || formControl.kind == ControlKind::Option)
            widget->resize(widget->size().expandedTo(widget->sizeHint()));
    }
    driveList_ = controlAs<DriveList>(ControlRole::DriveList);
    directoryList_ = controlAs<DirectoryList>(ControlRole::DirectoryList);
    controlAs<QRadioButton>(ControlRole::RightHandedOption)->setChecked(true);
}

void QuelixWindow::orderTabs()
{
    // The keyboard order of the form's tab indexes: Convert first.
    QWidget* previous = nullptr;
    for (const form::FormControl* formControl : form::controlsInTabOrder()) {
        if (!form::takesFocus(formControl->kind))
            continue;
        QWidget* next = control(formControl->role);
        if (previous != nullptr)
            setTabOrder(previous, next);
        previous = next;
    }
    auto* convertButton = controlAs<QPushButton>(ControlRole::ConvertButton);
    convertButton->setDefault(true);
    convertButton->setFocus();
}

void QuelixWindow::connectControls()
{
    connect(directoryList_, &DirectoryList::folderChanged, this, &QuelixWindow::folderChanged);
    connect(
        controlAs<QPushButton>(ControlRole::ConvertButton), &QPushButton::clicked, this, &QuelixWindow::convertClicked);
    connect(controlAs<QPushButton>(ControlRole::ExitButton), &QPushButton::clicked, this, &QuelixWindow::exitClicked);
    connect(driveList_, &DriveList::driveChanged, this, &QuelixWindow::driveChanged);
    connect(previewAction_, &QAction::triggered, this, &QuelixWindow::previewChosen);
    connect(springAction_, &QAction::triggered, this, &QuelixWindow::springChosen);
    for (const ControlRole role : form::kFieldRoles)
        connect(controlAs<QLineEdit>(role), &QLineEdit::textChanged, this, &QuelixWindow::fieldsChanged);
    // The spring window shows where its Convert writes: the form's folder and file name.
    connect(controlAs<QLineEdit>(ControlRole::FileNameEdit), &QLineEdit::textChanged, this, [this] {
        if (spring_ != nullptr)
            spring_->formChanged();
    });
    // Enter in a field presses Convert, the form's default button, as in a dialog.
    for (const form::FormControl& formControl : form::kFormControls) {
        if (formControl.kind == ControlKind::Edit)
            connect(
                controlAs<QLineEdit>(formControl.role), &QLineEdit::returnPressed, this, &QuelixWindow::convertClicked);
    }
    connect(controlAs<QRadioButton>(ControlRole::RightHandedOption), &QRadioButton::toggled, this,
        &QuelixWindow::fieldsChanged);
}

template <typename Widget> Widget* QuelixWindow::controlAs(ControlRole role) const
{
    return static_cast<Widget*>(control(role));
}

QString QuelixWindow::fieldText(ControlRole role) const
{
    return controlAs<QLineEdit>(role)->text();
}

form::FormEntry QuelixWindow::currentEntry() const
{
    form::FormEntry entry;
    // The file name as the file system spells it, as the folder is.
    entry.text(ControlRole::FileNameEdit) = QFile::encodeName(fieldText(ControlRole::FileNameEdit)).toStdString();
    for (const ControlRole role : form::kFieldRoles)
        entry.text(role) = fieldText(role).toStdString();
    entry.rightHanded = controlAs<QRadioButton>(ControlRole::RightHandedOption)->isChecked();
    return entry;
}

ConvertRequest QuelixWindow::currentRequest() const
{
    return form::formRequest(currentEntry(), directoryList_->folder());
}

void QuelixWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Folders made or removed while the user was in another window show when they return.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        directoryList_->reread();
}

void QuelixWindow::convertClicked()
{
    lastRun_ = convert(currentRequest(),
        [this](const Message& message) { MessageBox::show(this, QString::fromStdString(message.text)); });
}

void QuelixWindow::previewChosen()
{
    if (preview_ == nullptr) {
        preview_ = new PreviewWindow(this);
        preview_->setFields(currentRequest());
        preview_->placeBeside(*this);
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

void QuelixWindow::springChosen()
{
    if (spring_ == nullptr) {
        // No parent widget: a window of its own, which a window manager does not keep above
        // the form (~QuelixWindow() deletes it).
        spring_ = new SpringWindow([this] { return currentRequest(); });
        // Beside the form, not centred over it: the form's folder list and file name, which
        // its Convert writes to, stay in sight.
        placeBesideOwner(*spring_, *this, spring_->size(), spring_->size());
    }
    spring_->show();
    spring_->raise();
    spring_->activateWindow();
}

QuelixWindow::~QuelixWindow()
{
    delete spring_;
}

void QuelixWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && spring_ != nullptr)
        spring_->hide();
}

void QuelixWindow::fieldsChanged()
{
    if (preview_ != nullptr)
        preview_->setFields(currentRequest());
}

void QuelixWindow::exitClicked()
{
    close();
}

void QuelixWindow::driveChanged(const QString& root)
{
    const std::string drive = QFile::encodeName(root).toStdString();
    directoryList_->setFolder(driveFolders_.folderOn(drive, drive));
}

void QuelixWindow::folderChanged()
{
    driveList_->showDriveOf(directoryList_->path());
    driveFolders_.remember(QFile::encodeName(driveList_->currentText()).toStdString(), directoryList_->folder());
    setWindowTitle(QString::fromStdString(form::windowTitle(directoryList_->path().toStdString())));
    if (spring_ != nullptr)
        spring_->formChanged();
}

} // namespace quelix

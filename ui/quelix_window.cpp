#include "ui/quelix_window.h"

#include "conversion/convert.h"
#include "ui/directory_list.h"
#include "ui/drive_list.h"
#include "ui/message_box.h"
#include "ui/preview_window.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quelix {
namespace {

// The layout is kept in twips, as the form was drawn; 15 twips make a pixel at 96 dpi,
// and Qt scales pixels on denser screens.
constexpr int kTwipsPerPixel = 15;

QRect twips(int left, int top, int width, int height)
{
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
}

template <typename Widget, typename... Args>
Widget* place(QWidget* parent, const char* name, QRect geometry, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

std::string fileSystemBytes(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

} // namespace

Quelix::Quelix(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("Quelix");
    setWindowTitle(QStringLiteral("Quelix"));

    // The menu bar goes above the form, outside it, so the form keeps its layout.
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    previewAction_ = menuBar_->addMenu(QStringLiteral("表示"))->addAction(QStringLiteral("プレビュー"));
    previewAction_->setShortcut(Qt::Key_F5);
    form_ = new QWidget(this);
    form_->setObjectName("QuelixForm");
    form_->setFixedSize(twips(0, 0, 6135, 6015).size());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(form_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    driveList_ = place<DriveList>(form_, "Drive1", twips(120, 120, 2775, 300));
    directoryList_ = place<DirectoryList>(form_, "Dir1", twips(240, 480, 2775, 3660));
    fileNameCaption_ = place<QLabel>(form_, "Label2", twips(120, 4320, 1215, 255), QStringLiteral("出力ファイル名"));
    fileNameEdit_ = place<QLineEdit>(form_, "Text10", twips(120, 4680, 3015, 375));
    diameterCaption_ = place<QLabel>(form_, "Label1", twips(3120, 720, 615, 255), QStringLiteral("直径"));
    diameterEdit_ = place<QLineEdit>(form_, "Text1", twips(4200, 600, 1695, 375));
    pitchCaption_ = place<QLabel>(form_, "Label3", twips(3120, 1200, 615, 255), QStringLiteral("ピッチ"));
    pitchEdit_ = place<QLineEdit>(form_, "Text2", twips(4200, 1080, 1695, 375));
    turnsCaption_ = place<QLabel>(form_, "Label4", twips(3120, 1680, 615, 255), QStringLiteral("巻数"));
    turnsEdit_ = place<QLineEdit>(form_, "Text3", twips(4200, 1560, 1695, 375), QStringLiteral("1"));
    directionFrame_ = place<QGroupBox>(form_, "Frame1", twips(3600, 2040, 1455, 1095), QStringLiteral("巻方向"));
    rightHandedOption_
        = place<QRadioButton>(directionFrame_, "Option1", twips(480, 360, 615, 180), QStringLiteral("右"));
    leftHandedOption_
        = place<QRadioButton>(directionFrame_, "Option2", twips(480, 720, 735, 180), QStringLiteral("左"));
    diameterIncrementCaption_ = place<QLabel>(form_, "Label5", twips(3120, 3360, 855, 255), QStringLiteral("径増分"));
    diameterIncrementEdit_ = place<QLineEdit>(form_, "Text4", twips(4080, 3240, 1695, 375), QStringLiteral("0"));
    pitchIncrementCaption_ = place<QLabel>(form_, "Label6", twips(3120, 3840, 855, 255), QStringLiteral("ピッチ増分"));
    pitchIncrementEdit_ = place<QLineEdit>(form_, "Text5", twips(4080, 3720, 1695, 375), QStringLiteral("0"));
    convertButton_ = place<QPushButton>(form_, "Command1", twips(1440, 5280, 1215, 495), QStringLiteral("変\u3000換"));
    exitButton_ = place<QPushButton>(form_, "Command2", twips(3360, 5280, 1215, 495), QStringLiteral("終\u3000了"));

    rightHandedOption_->setChecked(true);
    // Captions grow to their text where the font needs more room than the form gave them.
    for (QWidget* caption : std::initializer_list<QWidget*>{diameterCaption_, fileNameCaption_, pitchCaption_,
             turnsCaption_, diameterIncrementCaption_, pitchIncrementCaption_, rightHandedOption_, leftHandedOption_})
        caption->resize(caption->size().expandedTo(caption->sizeHint()));

    // Keyboard order of the form: Convert first, then Exit, the drive, the fields and the list.
    const QList<QWidget*> focusOrder
        = {convertButton_, exitButton_, driveList_, diameterEdit_, fileNameEdit_, directoryList_, pitchEdit_,
            turnsEdit_, rightHandedOption_, leftHandedOption_, diameterIncrementEdit_, pitchIncrementEdit_};
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    convertButton_->setDefault(true);
    convertButton_->setFocus();

    directoryList_->setPath(QDir::currentPath());
    driveList_->showDriveOf(directoryList_->path());

    connect(convertButton_, &QPushButton::clicked, this, &Quelix::convertClicked);
    connect(exitButton_, &QPushButton::clicked, this, &Quelix::exitClicked);
    connect(driveList_, &DriveList::driveChanged, this, &Quelix::driveChanged);
    connect(previewAction_, &QAction::triggered, this, &Quelix::previewChosen);
    for (QLineEdit* field : {diameterEdit_, pitchEdit_, turnsEdit_, diameterIncrementEdit_, pitchIncrementEdit_})
        connect(field, &QLineEdit::textChanged, this, &Quelix::fieldsChanged);
    connect(rightHandedOption_, &QRadioButton::toggled, this, &Quelix::fieldsChanged);
}

ConvertRequest Quelix::currentRequest() const
{
    ConvertRequest request;
    request.directory = fileSystemBytes(directoryList_->path());
    request.fileName = fileSystemBytes(fileNameEdit_->text());
    request.diameter = diameterEdit_->text().toStdString();
    request.pitch = pitchEdit_->text().toStdString();
    request.turns = turnsEdit_->text().toStdString();
    request.diameterIncrement = diameterIncrementEdit_->text().toStdString();
    request.pitchIncrement = pitchIncrementEdit_->text().toStdString();
    request.direction = rightHandedOption_->isChecked() ? WindingDirection::Right : WindingDirection::Left;
    return request;
}

void Quelix::convertClicked()
{
    lastRun_ = convert(currentRequest(),
        [this](const Message& message) { MessageBox::show(this, QString::fromStdString(message.text)); });
}

void Quelix::previewChosen()
{
    if (preview_ == nullptr) {
        preview_ = new PreviewWindow(this);
        preview_->setFields(currentRequest());
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

void Quelix::fieldsChanged()
{
    if (preview_ != nullptr)
        preview_->setFields(currentRequest());
}

void Quelix::exitClicked()
{
    close();
}

void Quelix::driveChanged(const QString& root)
{
    directoryList_->setPath(root);
}

} // namespace quelix

#include "ui/quelix_window.h"

#include "conversion/convert.h"
#include "conversion/output_path.h"
#include "ui/directory_list.h"
#include "ui/drive_list.h"
#include "ui/message_box.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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
    setFixedSize(twips(0, 0, 6135, 6015).size());

    drive1_ = place<DriveList>(this, "Drive1", twips(120, 120, 2775, 300));
    dir1_ = place<DirectoryList>(this, "Dir1", twips(240, 480, 2775, 3660));
    label2_ = place<QLabel>(this, "Label2", twips(120, 4320, 1215, 255), QStringLiteral("出力ファイル名"));
    text10_ = place<QLineEdit>(this, "Text10", twips(120, 4680, 3015, 375));
    label1_ = place<QLabel>(this, "Label1", twips(3120, 720, 615, 255), QStringLiteral("直径"));
    text1_ = place<QLineEdit>(this, "Text1", twips(4200, 600, 1695, 375));
    label3_ = place<QLabel>(this, "Label3", twips(3120, 1200, 615, 255), QStringLiteral("ピッチ"));
    text2_ = place<QLineEdit>(this, "Text2", twips(4200, 1080, 1695, 375));
    label4_ = place<QLabel>(this, "Label4", twips(3120, 1680, 615, 255), QStringLiteral("巻数"));
    text3_ = place<QLineEdit>(this, "Text3", twips(4200, 1560, 1695, 375), QStringLiteral("1"));
    frame1_ = place<QGroupBox>(this, "Frame1", twips(3600, 2040, 1455, 1095), QStringLiteral("巻方向"));
    option1_ = place<QRadioButton>(frame1_, "Option1", twips(480, 360, 615, 180), QStringLiteral("右"));
    option2_ = place<QRadioButton>(frame1_, "Option2", twips(480, 720, 735, 180), QStringLiteral("左"));
    label5_ = place<QLabel>(this, "Label5", twips(3120, 3360, 855, 255), QStringLiteral("径増分"));
    text4_ = place<QLineEdit>(this, "Text4", twips(4080, 3240, 1695, 375), QStringLiteral("0"));
    label6_ = place<QLabel>(this, "Label6", twips(3120, 3840, 855, 255), QStringLiteral("ピッチ増分"));
    text5_ = place<QLineEdit>(this, "Text5", twips(4080, 3720, 1695, 375), QStringLiteral("0"));
    command1_ = place<QPushButton>(this, "Command1", twips(1440, 5280, 1215, 495), QStringLiteral("変\u3000換"));
    command2_ = place<QPushButton>(this, "Command2", twips(3360, 5280, 1215, 495), QStringLiteral("終\u3000了"));

    option1_->setChecked(true);
    // Captions grow to their text where the font needs more room than the form gave them.
    for (QWidget* caption :
        std::initializer_list<QWidget*>{label1_, label2_, label3_, label4_, label5_, label6_, option1_, option2_})
        caption->resize(caption->size().expandedTo(caption->sizeHint()));

    // Keyboard order of the form: Convert first, then Exit, the drive, the fields and the list.
    const QList<QWidget*> focusOrder
        = {command1_, command2_, drive1_, text1_, text10_, dir1_, text2_, text3_, option1_, option2_, text4_, text5_};
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    command1_->setDefault(true);
    command1_->setFocus();

    dir1_->setPath(QDir::currentPath());
    drive1_->showDriveOf(dir1_->path());

    connect(command1_, &QPushButton::clicked, this, &Quelix::command1Click);
    connect(command2_, &QPushButton::clicked, this, &Quelix::command2Click);
    connect(drive1_, &DriveList::driveChanged, this, &Quelix::drive1Change);
}

void Quelix::command1Click()
{
    ConvertRequest request;
    request.directory = fileSystemBytes(dir1_->path());
    request.fileName = fileSystemBytes(text10_->text());
    request.diameter = text1_->text().toStdString();
    request.pitch = text2_->text().toStdString();
    request.turns = text3_->text().toStdString();
    request.diameterIncrement = text4_->text().toStdString();
    request.pitchIncrement = text5_->text().toStdString();
    request.direction = option1_->isChecked() ? WindingDirection::Right : WindingDirection::Left;

    outputPath_ = QFile::decodeName(QByteArray::fromStdString(fn(request.directory, request.fileName)));
    convert(request, [this](const Message& message) { MessageBox::show(this, QString::fromStdString(message.text)); });
}

void Quelix::command2Click()
{
    close();
}

void Quelix::drive1Change(const QString& root)
{
    dir1_->setPath(root);
}

} // namespace quelix

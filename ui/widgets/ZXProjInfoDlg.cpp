#include "ui/widgets/ZXProjInfoDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QVBoxLayout>

namespace zx {
namespace {

QLineEdit* AddField(QFormLayout* form, QGroupBox* group, const QString& caption, QLabel*& label) {
    auto* edit = new QLineEdit(group);
    label = new QLabel(caption, group);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

} // namespace

TProjectInfoDialog::TProjectInfoDialog(QWidget* owner, TProjectInfo& info) : QDialog(owner), FInfo(info) {
    setWindowTitle(QStringLiteral("Projekt-Information"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    GroupBox1 = new QGroupBox(QStringLiteral("Projektdaten"), this);
    auto* form = new QFormLayout(GroupBox1);
    Edit1 = AddField(form, GroupBox1, QStringLiteral("&Projektbezeichnung:"), Label1);
    Edit2 = AddField(form, GroupBox1, QStringLiteral("&Bearbeiter:"), Label2);
    Edit3 = AddField(form, GroupBox1, QStringLiteral("&Abteilung:"), Label3);

    GroupBox2 = new QGroupBox(QStringLiteral(" Kommentar (max. 5 Zeilen) "), this);
    Memo1 = new QPlainTextEdit(GroupBox2);
    // Without wrapping, a memo line is a line the user typed, and a long comment line stays
    // one header line of the file.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* memoLayout = new QVBoxLayout(GroupBox2);
    memoLayout->addWidget(Memo1);
    // All five comment lines in sight, whatever the font.
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * TProjectInfo::CommentLines +
                            2 * (Memo1->frameWidth() + static_cast<int>(Memo1->document()->documentMargin())));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        OKButtonClick();
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2, 1);
    layout->addLayout(buttons);
    // A fixed border, 396 × 227 where the font leaves room, larger where it needs more.
    setFixedSize(sizeHint().expandedTo(QSize(396, 227)));

    QStringList lines;
    for (const std::string& line : FInfo.Comment) lines << QString::fromStdString(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::Start);
    Edit1->setText(QString::fromStdString(FInfo.ProjectName));
    Edit2->setText(QString::fromStdString(FInfo.Author));
    Edit3->setText(QString::fromStdString(FInfo.Department));

    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TProjectInfoDialog::OKButtonClick() {
    const QTextDocument* memo = Memo1->document();
    for (int i = 0; i < TProjectInfo::CommentLines; ++i) {
        const QTextBlock line = memo->findBlockByNumber(i);
        FInfo.Comment[static_cast<std::size_t>(i)] = line.isValid() ? line.text().toStdString() : std::string();
    }
    FInfo.ProjectName = Edit1->text().toStdString();
    FInfo.Author = Edit2->text().toStdString();
    FInfo.Department = Edit3->text().toStdString();
}

} // namespace zx

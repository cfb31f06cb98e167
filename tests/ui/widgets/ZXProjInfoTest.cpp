// The dialog "Projekt-Information": filled from the block, written back only by "OK", the
// comment always five lines.
#include "ui/widgets/ZXProjInfoDlg.h"

#include "common/ZXConfig.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace zx {
namespace {

class ZXProjInfoDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Info.Comment = {"Zeile 1", "", "Zeile 3", "", "Zeile 5"};
        Info.ProjectName = "Ofen 3";
        Info.Author = "Hans M\xC3\xBCller";
        Info.Department = "Regelungstechnik";
        Before = Info;
    }

    // Types text into the memo of a shown dialog, "\n" as the Return key.
    static void TypeIntoMemo(TProjectInfoDialog& dialog, const QString& text) {
        dialog.Memo1->setFocus();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(dialog.Memo1, Qt::Key_Return);
            QTest::keyClicks(dialog.Memo1, lines[i]);
        }
    }

    TProjectInfo Info;
    TProjectInfo Before;
};

TEST_F(ZXProjInfoDialogTest, ShowsTheBlockWithExactlyFiveMemoLines) {
    TProjectInfoDialog dialog(nullptr, Info);
    EXPECT_EQ(dialog.windowTitle(), "Projekt-Information");
    EXPECT_GE(dialog.width(), 396);
    EXPECT_GE(dialog.height(), 227);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed border";
    EXPECT_EQ(dialog.GroupBox1->title(), "Projektdaten");
    EXPECT_EQ(dialog.GroupBox2->title(), " Kommentar (max. 5 Zeilen) ");
    EXPECT_EQ(dialog.Label1->text(), "&Projektbezeichnung:");
    EXPECT_EQ(dialog.Label2->text(), "&Bearbeiter:");
    EXPECT_EQ(dialog.Label3->text(), "&Abteilung:");
    EXPECT_EQ(dialog.Label1->buddy(), dialog.Edit1);
    EXPECT_EQ(dialog.Label2->buddy(), dialog.Edit2);
    EXPECT_EQ(dialog.Label3->buddy(), dialog.Edit3);
    EXPECT_EQ(dialog.OKButton->text(), "OK");
    EXPECT_TRUE(dialog.OKButton->isDefault());
    EXPECT_EQ(dialog.CancelButton->text(), "Abbrechen");

    EXPECT_EQ(dialog.Edit1->text(), "Ofen 3");
    EXPECT_EQ(dialog.Edit2->text(), QString::fromUtf8("Hans Müller"));
    EXPECT_EQ(dialog.Edit3->text(), "Regelungstechnik");
    EXPECT_EQ(dialog.Memo1->document()->blockCount(), 5);
    EXPECT_EQ(dialog.Memo1->toPlainText(), "Zeile 1\n\nZeile 3\n\nZeile 5");
    EXPECT_EQ(dialog.Memo1->textCursor().position(), 0);
}

// At any font every field shows a whole line of text and the memo all five lines.
TEST_F(ZXProjInfoDialogTest, EverythingIsReadable) {
    for (int pointSize : {9, 12, 16}) {
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        const QFont saved = QApplication::font();
        QApplication::setFont(font);
        {
            TProjectInfoDialog dialog(nullptr, Info);
            dialog.show();
            QApplication::processEvents();
            for (const QLineEdit* edit : {dialog.Edit1, dialog.Edit2, dialog.Edit3})
                EXPECT_GE(edit->height(), edit->sizeHint().height()) << pointSize << " pt";
            const int lines = dialog.Memo1->viewport()->height() / dialog.Memo1->fontMetrics().lineSpacing();
            EXPECT_GE(lines, TProjectInfo::CommentLines) << pointSize << " pt";
            for (const QWidget* w :
                 {static_cast<QWidget*>(dialog.OKButton), static_cast<QWidget*>(dialog.CancelButton)})
                EXPECT_GE(w->height(), w->sizeHint().height()) << pointSize << " pt";
        }
        QApplication::setFont(saved);
    }
}

TEST_F(ZXProjInfoDialogTest, EmptyBlockStillGivesFiveMemoLines) {
    TProjectInfo empty;
    empty.Comment = {};
    TProjectInfoDialog dialog(nullptr, empty);
    EXPECT_EQ(dialog.Memo1->document()->blockCount(), 5);
    EXPECT_EQ(dialog.Memo1->toPlainText(), "\n\n\n\n");
}

TEST_F(ZXProjInfoDialogTest, OkKeepsTheFirstFiveOfSevenTypedLines) {
    TProjectInfoDialog dialog(nullptr, Info);
    dialog.show();
    dialog.Memo1->selectAll();
    QTest::keyClick(dialog.Memo1, Qt::Key_Delete);
    TypeIntoMemo(dialog, "eins\nzwei\ndrei\nvier\nfuenf\nsechs\nsieben");
    dialog.OKButton->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Info.Comment, (std::array<std::string, 5>{"eins", "zwei", "drei", "vier", "fuenf"}));
}

TEST_F(ZXProjInfoDialogTest, OkWithEmptyCommentStoresFiveEmptyLines) {
    TProjectInfoDialog dialog(nullptr, Info);
    dialog.Memo1->clear();
    dialog.OKButton->click();
    EXPECT_EQ(Info.Comment, (std::array<std::string, 5>{}));
}

TEST_F(ZXProjInfoDialogTest, OkFillsMissingLinesWithEmptyOnesAndStoresTheFields) {
    TProjectInfoDialog dialog(nullptr, Info);
    dialog.Memo1->setPlainText("neu 1\nneu 2");
    dialog.Edit1->setText("Kessel");
    dialog.Edit2->setText(QString::fromUtf8("Jörg"));
    dialog.Edit3->clear();
    dialog.OKButton->click();

    TProjectInfo expected;
    expected.Comment = {"neu 1", "neu 2", "", "", ""};
    expected.ProjectName = "Kessel";
    expected.Author = "J\xC3\xB6rg";
    expected.Department = "";
    EXPECT_EQ(Info, expected);
}

TEST_F(ZXProjInfoDialogTest, AbbrechenAfterEditingChangesNothing) {
    TProjectInfoDialog dialog(nullptr, Info);
    dialog.Memo1->setPlainText("anders");
    dialog.Edit1->setText("anders");
    dialog.Edit2->setText("anders");
    dialog.Edit3->setText("anders");
    dialog.CancelButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Info, Before);
}

TEST_F(ZXProjInfoDialogTest, EscapeCancels) {
    TProjectInfoDialog dialog(nullptr, Info);
    dialog.show();
    dialog.Edit1->setText("anders");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Info, Before);
}

TEST(ZXProjInfoTest, DialogOfANewBlockShowsTheDefaultsFromTheOptions) {
    const TZXOptions saved = ZXOptions;
    ZXOptions.DefaultUser = "Erika Mustermann";
    ZXOptions.DefaultDepartment = "Versuchsfeld";
    TProjectInfo info;
    ZXOptions = saved;
    TProjectInfoDialog dialog(nullptr, info);
    EXPECT_EQ(dialog.Edit1->text(), "");
    EXPECT_EQ(dialog.Edit2->text(), "Erika Mustermann");
    EXPECT_EQ(dialog.Edit3->text(), "Versuchsfeld");
    EXPECT_EQ(dialog.Memo1->toPlainText(), "\n\n\n\n");
}

} // namespace
} // namespace zx

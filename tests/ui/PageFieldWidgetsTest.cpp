// The wiring of the page's fields to the window's edit widgets: a user's edit reaches the
// page, the page's writes show on the widgets without coming back, and the check when the
// focus leaves is the page's.
#include "ui/LoopsmithFm.h"

#include "page/LoopsmithPageModel.h"
#include "tests/common/CapturingServices.h"
#include "tests/ui/FormWidgets.h"
#include "ui/widgets/zxcomps.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace loopsmith {
namespace {

class PageFieldWidgetsTest : public ::testing::Test {
protected:
    PageFieldWidgetsTest() {
        Window.show();
        Window.activateWindow();
    }
    static void Type(QLineEdit* field, const char* text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    zx::test::CapturingMessageBoxes Boxes;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
};

TEST_F(PageFieldWidgetsTest, EveryFieldShowsThePagesText) {
    TLoopsmithPage& page = Window.PageModel();
    for (std::size_t i = 0; i < PageFieldCount; ++i) {
        const auto field = static_cast<TPageField>(i);
        SCOPED_TRACE(std::string(PageFieldSettings(field).Name));
        const QLineEdit* widget = Widgets.Field(field);
        EXPECT_EQ(widget->text().toStdString(), page.Fields().Text(field));
        EXPECT_EQ(widget->isEnabled(), page.Fields().IsEnabled(field));
    }
}

TEST_F(PageFieldWidgetsTest, ThePagesWritesShowWithoutComingBack) {
    TLoopsmithPage& page = Window.PageModel();
    QSignalSpy inChanges(Widgets.InEdit, &QLineEdit::textChanged);
    QSignalSpy gainChanges(Widgets.KSEdit, &QLineEdit::textChanged);
    page.EnterValue(TPageField::InEdit, 4.0L);
    page.EnterValue(TPageField::OutEdit, 2.0L);
    EXPECT_EQ(Widgets.InEdit->text(), "4");
    EXPECT_EQ(Widgets.KSEdit->text(), "0.5") << "the page's own consequence of its write";
    EXPECT_EQ(inChanges.count(), 0);
    EXPECT_EQ(gainChanges.count(), 0);
    page.Fields().SetEnabled(TPageField::KSEdit, false);
    EXPECT_FALSE(Widgets.KSEdit->isEnabled());
}

TEST_F(PageFieldWidgetsTest, ATypedTextReachesThePageAsItIsTyped) {
    TLoopsmithPage& page = Window.PageModel();
    Type(Widgets.InEdit, "2");
    Type(Widgets.OutEdit, "3,");
    EXPECT_EQ(page.Fields().Text(TPageField::OutEdit), "3.") << "the comma goes in as the point";
    QTest::keyClicks(Widgets.OutEdit, "5");
    EXPECT_EQ(page.Fields().Text(TPageField::OutEdit), "3.5");
    EXPECT_EQ(Widgets.OutEdit->cursorPosition(), 3) << "the caret stays where the user types";
    EXPECT_EQ(page.Fields().Text(TPageField::KSEdit), "1.75");
    EXPECT_EQ(Widgets.KSEdit->text(), "1.75");
}

TEST_F(PageFieldWidgetsTest, ARefusedTextComesBackFromThePage) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    TLoopsmithPage& page = Window.PageModel();
    Type(Widgets.KRkritEdit, "2.5");
    QTest::keyClick(Widgets.KRkritEdit, Qt::Key_Return);
    EXPECT_TRUE(Boxes.Shown.empty());
    Type(Widgets.KRkritEdit, "-1");
    QTest::keyClick(Widgets.KRkritEdit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(page.Fields().Text(TPageField::KRkritEdit), "2.5");
    EXPECT_EQ(Widgets.KRkritEdit->text(), "2.5");
    EXPECT_EQ(page.Fields().RealValue(TPageField::KRkritEdit), 2.5L);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text.rfind("Zahlenwert zu klein", 0), 0u) << Boxes.Shown[0].Text;
    EXPECT_NE(Boxes.Shown[0].Text.find("Wertebereich"), std::string::npos) << "the field's range follows";
    EXPECT_TRUE(Widgets.KRkritEdit->hasFocus());
}

} // namespace
} // namespace loopsmith

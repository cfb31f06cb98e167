// The online help: F1 opens the section of the page shown, every section the window or the
// help itself points to exists, and the rule tables of the help are the rules the design
// page applies.
#include "ui/LoopsmithFm.h"

#include "design/LoopsmithRuleFormula.h"
#include "page/LoopsmithPageModel.h"
#include "ui/ClosedLoopDlg.h"
#include "ui/HelpSection.h"
#include "ui/MeasuredDataImportDlg.h"
#include "ui/SimImportDlg.h"
#include "tests/common/CapturingServices.h"
#include "tests/ui/FormWidgets.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace loopsmith {
namespace {

// Reads the whole help file as UTF-8. A failed open is reported with EXPECT, since ASSERT cannot
// be used in a function that returns a value, so the caller goes on with an empty text and its own
// checks fail as well.
QString HelpText() {
    QFile file(QStringLiteral(LOOPSMITH_HELP_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << LOOPSMITH_HELP_FILE;
    return QString::fromUtf8(file.readAll());
}

// Collects what the first capture group of the pattern catches, so a pattern passed here needs one
// group around the wanted part. The set folds repeats: a section linked from ten places is looked
// up once.
std::set<QString> Matches(const QString& text, const QString& pattern) {
    std::set<QString> found;
    for (const QRegularExpressionMatch& match : QRegularExpression(pattern).globalMatch(text))
        found.insert(match.captured(1));
    return found;
}

TEST(HelpTest, F1OpensTheSectionOfThePageShown) {
    zx::test::CapturingHelp help;
    TForm1 window;
    const test::TFormWidgets widgets(window);
    window.show();
    window.activateWindow();
    // The keys are sent only once the window is active. ASSERT ends the test here instead of
    // letting the check of each page fail for the same reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const char* topics[] = {"SIGNALE_ORIGINAL", "SIGNALE_NORMIERT", "ANALYSE", "ENTWURF"};
    for (int page = 0; page < 4; ++page) {
        window.PageControl1->setCurrentIndex(page);
        QTest::keyClick(&window, Qt::Key_F1);
        // One key press must add exactly one topic, so after page 2 the list holds 3. ASSERT also
        // protects the two back() calls below from an empty list.
        ASSERT_EQ(help.Topics.size(), static_cast<std::size_t>(page + 1));
        EXPECT_EQ(help.Topics.back(), topics[page]);
        EXPECT_TRUE(QString::fromStdString(help.Files.back()).endsWith("/Loopsmith.html"));
    }
    widgets.ToolButton12->click();
    EXPECT_EQ(help.Topics.back(), "HAUPT_INDEX") << "the button opens the help at its start";
    // The window has pages 0 to 3; an index beyond them falls back to the start topic.
    EXPECT_EQ(HelpTopicOfPage(7), "HAUPT_INDEX");
}

// F1 in a dialog opens the section that describes it; before, the dialogs took no F1.
TEST(HelpTest, F1InADialogOpensItsSection) {
    zx::test::CapturingHelp help;
    TForm1 window;
    const test::TFormWidgets widgets(window);
    // Each case holds a factory instead of a finished dialog, so that a dialog is built only when
    // its turn comes and is gone before the next one asks for the focus.
    struct Case {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        std::string_view topic;
    };
    const Case cases[] = {
        {"import",
         [] {
             return std::make_unique<TMeasuredDataImportDlg>("log.csv", "t;u;y\n0;0;0\n1;1;0.5\n", TCsvOptions{},
                                                             nullptr);
         },
         MeasuredDataHelpTopic},
        {"SIM import",
         [] {
             return std::make_unique<TSimImportDlg>(std::vector<std::string>{"/tmp/a.sim", "/tmp/b.sim"}, nullptr);
         },
         MeasuredDataHelpTopic},
        {"closed loop",
         [&window] {
             // The dialog takes its state from the window's page model. The callback does nothing,
             // because this test only presses F1 and applies no result.
             return std::make_unique<TClosedLoopDialog>(window.PageModel().DesignPageState(),
                                                        window.PageModel().Characteristics(),
                                                        [](const TDesignPageState&) {});
         },
         ClosedLoopHelpTopic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // The key goes to the widget that has the focus, as a user's key press would, so F1 has to
        // work from a control inside the dialog and not just on the dialog itself.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The capture collects topics over all the cases, so each one compares with the count just
        // before its own key press.
        const std::size_t before = help.Topics.size();
        QTest::keyClick(focus, Qt::Key_F1);
        ASSERT_EQ(help.Topics.size(), before + 1);
        EXPECT_EQ(help.Topics.back(), c.topic);
        EXPECT_TRUE(QString::fromStdString(help.Files.back()).endsWith("/Loopsmith.html"));
    }
}

TEST(HelpTest, EverySectionPointedToExists) {
    const QString text = HelpText();
    // The word boundary before "id" keeps attributes that merely end in these letters out of the
    // set.
    const std::set<QString> ids = Matches(text, QStringLiteral(R"re(\bid="([^"]+)")re"));
    std::set<QString> wanted = Matches(text, QStringLiteral(R"re(href="#([^"]+)")re"));
    // Pages 0 to 3 are the real ones; -1 and 4 lie just outside on either side, so the fallback
    // topic must exist as a section too.
    for (int page = -1; page <= 4; ++page) wanted.insert(QString::fromUtf8(HelpTopicOfPage(page).data()));
    for (std::string_view topic : {MeasuredDataHelpTopic, ClosedLoopHelpTopic})
        wanted.insert(QString::fromUtf8(topic.data(), static_cast<qsizetype>(topic.size())));
    for (const QString& anchor : wanted) EXPECT_TRUE(ids.count(anchor)) << anchor.toStdString();
}

// Each rule's row in the help holds the lines of its picture, in HTML: subscripts as <sub>,
// the square as <sup>. Read as plain text they equal the formula text without its marks.
TEST(HelpTest, RuleTablesAreTheRulesOfTheDesignPage) {
    const QString text = HelpText();
    // The dot does not match a line break, so a row must stand on one line of the help from its tr
    // tag to the end of the formula cell. The lazy quantifiers stop at the first formula cell and
    // at its first closing tag.
    const QRegularExpression row(QStringLiteral(R"re(<tr data-picture="(\d+)">.*?<td class="formula">(.*?)</td>)re"));
    std::set<int> pictures;
    for (const QRegularExpressionMatch& match : row.globalMatch(text)) {
        const int picture = match.captured(1).toInt();
        // insert reports false for a number already in the set, which catches two rows for the
        // same picture.
        EXPECT_TRUE(pictures.insert(picture).second) << "picture " << picture << " twice";
        const TRuleRow* rule = RuleForPicture(picture);
        ASSERT_NE(rule, nullptr) << "picture " << picture;
        QStringList expected;
        // Only the marks are removed here, as the HTML side loses its tags below: a line "K_R"
        // would become "KR", and so would "K<sub>R</sub>".
        for (const TFormula& line : RuleFormulaLines(*rule))
            expected << QString::fromStdString(FormulaText(line)).remove('_').remove('^');
        QStringList shown;
        // The cell is split at its line breaks before the conversion, so the comparison covers the
        // number and the order of the lines as well as their text.
        for (const QString& line : match.captured(2).split(QStringLiteral("<br>")))
            shown << QTextDocumentFragment::fromHtml(line).toPlainText();
        EXPECT_EQ(shown, expected) << "picture " << picture;
    }
    // The loop above only sees rows that exist. This one demands a row for each picture from 1 to
    // 71, so a rule left out of the help fails too.
    for (int n = 1; n <= 71; ++n) EXPECT_TRUE(pictures.count(n)) << "picture " << n << " missing";
}

} // namespace
} // namespace loopsmith

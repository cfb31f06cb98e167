// The page "Entwurf" as the user drives it: the radio buttons keep the page consistent, the
// rule picture and "Ermitteln" follow every change, and the parameters reach their fields
// and the clipboard.
#include "ui/LoopsmithFm.h"

#include "ui/widgets/zxcomps.h"
#include "design/LoopsmithDesignRule.h"
#include "design/pictures/LoopsmithRulePicture.h"
#include "tests/common/CapturingServices.h"
#include "ui/ElidedLabel.h"
#include "tests/ui/FormWidgets.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace loopsmith {
namespace {

QImage Comparable(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}
QImage Picture(int n) {
    return Comparable(LoadRulePicture(n));
}

class DesignPageTest : public ::testing::Test {
protected:
    QImage ShownPicture() const { return Comparable(Widgets.Image1->pixmap().toImage()); }

    std::array<bool, 9> MethodsEnabled() const {
        std::array<bool, 9> enabled{};
        const QRadioButton* methods[] = {Widgets.Method1RB, Widgets.Method2RB, Widgets.Method3RB,
                                         Widgets.Method4RB, Widgets.Method5RB, Widgets.Method6RB,
                                         Widgets.Method7RB, Widgets.Method8RB, Widgets.Method9RB};
        for (std::size_t i = 0; i < enabled.size(); ++i) enabled[i] = methods[i]->isEnabled();
        return enabled;
    }

    // The characteristics of the inflection tangent, typed in as a user would.
    void TypeTangent(const char* ks, const char* tu, const char* tg) {
        Widgets.KSEdit->setText(ks);
        Widgets.TuEdit->setText(tu);
        Widgets.TgEdit->setText(tg);
    }

    QString Texts() const {
        return Widgets.KREdit->text() + " " + Widgets.TNEdit->text() + " " + Widgets.TVEdit->text();
    }

    zx::test::CapturingMessageBoxes Boxes;
    zx::test::CapturingClipboard Clipboard;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
};

TEST_F(DesignPageTest, FreshWindowOffersOnlyTheOscillationTest) {
    EXPECT_EQ(MethodsEnabled(), (std::array<bool, 9>{false, false, false, false, false, true, false, false, false}));
    EXPECT_TRUE(Widgets.Method1RB->isChecked()) << "a disabled method stays checked";
    EXPECT_TRUE(Widgets.PIControllerRB->isChecked());
    // The criteria follow the checked method, not whether it can be used.
    for (QRadioButton* criterion : {Widgets.wOptRB, Widgets.zOptRB, Widgets.OvershootRB, Widgets.AperiodicRB})
        EXPECT_TRUE(criterion->isEnabled()) << criterion->text().toStdString();
    EXPECT_TRUE(Widgets.wOptRB->isChecked());
    EXPECT_TRUE(Widgets.OvershootRB->isChecked());
    EXPECT_FALSE(Widgets.NormalRB->isEnabled());
    EXPECT_FALSE(Widgets.FastRB->isEnabled());
    EXPECT_TRUE(Widgets.NormalRB->isChecked());
    EXPECT_FALSE(Widgets.TEdit->isEnabled());
    EXPECT_EQ(Widgets.TEdit->text(), "0.1");
    EXPECT_TRUE(Widgets.KREdit->isEnabled());
    EXPECT_TRUE(Widgets.TNEdit->isEnabled());
    EXPECT_FALSE(Widgets.TVEdit->isEnabled());
    EXPECT_EQ(Texts(), "0.00 0.00 0.00");
    EXPECT_FALSE(Widgets.Button13->isEnabled());
    EXPECT_TRUE(Widgets.Button14->isEnabled());
    EXPECT_EQ(ShownPicture(), Picture(0));
    EXPECT_TRUE(Boxes.Shown.empty());
    const QList<QLabel*> labels = Widgets.MethodGroup->findChildren<QLabel*>();
    const auto sampleTime =
        std::find_if(labels.begin(), labels.end(), [](QLabel* label) { return label->text() == "Abtastzeit T ="; });
    ASSERT_NE(sampleTime, labels.end());
    EXPECT_TRUE((*sampleTime)->isEnabled()) << "the sample time's label stays enabled";
}

TEST_F(DesignPageTest, MethodsFollowTheProcessTypeAndKeepTheirCheck) {
    Widgets.Type1RB->click();
    Widgets.Method2RB->click(); // "Oppelt"
    const struct {
        QRadioButton* Type;
        std::array<bool, 9> Enabled;
    } cases[] = {
        {Widgets.Type1RB, {true, true, true, true, true, true, true, true, true}},
        {Widgets.Type2RB, {true, false, true, false, false, true, false, false, false}},
        {Widgets.Type3RB, {false, false, false, false, false, true, false, false, false}},
        {Widgets.Type1RB, {true, true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        c.Type->click();
        EXPECT_EQ(MethodsEnabled(), c.Enabled) << c.Type->text().toStdString();
        EXPECT_TRUE(Widgets.Method2RB->isChecked());
    }
}

// The buttons hand the user's choice to the page; the page's own choice (a detection, the
// reset at a new record) shows on the buttons and brings the page up to date the same way.
TEST_F(DesignPageTest, ButtonsAndPageModelAgree) {
    Widgets.Type1RB->click();
    EXPECT_EQ(Window.PageModel().CheckedProcessType(), TProcessType::SelfRegulating);
    const std::array<bool, 9> selfRegulating = MethodsEnabled();
    Widgets.Method7RB->click();
    Widgets.PIDControllerRB->click();
    Widgets.FastRB->click();
    const TDesignPageState& choice = Window.PageModel().DesignPageState();
    EXPECT_EQ(choice.Method, TDesignMethod::TSumRule);
    EXPECT_EQ(choice.Controller, ctPID);
    EXPECT_FALSE(choice.NormalSetting);
    EXPECT_TRUE(choice.SetPointCriterion);

    Window.PageModel().CheckProcessType(TProcessType::Integrating);
    EXPECT_TRUE(Widgets.Type2RB->isChecked());
    EXPECT_FALSE(Widgets.Type1RB->isChecked());
    EXPECT_NE(MethodsEnabled(), selfRegulating) << "the design page followed the page's type";
    Window.PageModel().CheckProcessType(TProcessType::SelfRegulating);
    EXPECT_TRUE(Widgets.Type1RB->isChecked());
    EXPECT_EQ(MethodsEnabled(), selfRegulating);
    EXPECT_TRUE(Widgets.Method7RB->isChecked());
    EXPECT_TRUE(Widgets.PIDControllerRB->isChecked());
    EXPECT_TRUE(Widgets.FastRB->isChecked());
}

TEST_F(DesignPageTest, TheCheckedMethodEnablesItsCriteriaAndTheSampleTime) {
    Widgets.Type1RB->click();
    Widgets.Method7RB->click(); // "T-Summen-Regel"
    EXPECT_TRUE(Widgets.NormalRB->isEnabled());
    EXPECT_TRUE(Widgets.FastRB->isEnabled());
    EXPECT_FALSE(Widgets.wOptRB->isEnabled());
    EXPECT_FALSE(Widgets.AperiodicRB->isEnabled());
    EXPECT_FALSE(Widgets.TEdit->isEnabled());
    Widgets.FastRB->click();
    Widgets.Method8RB->click(); // "Takahashi (Abtast-PID-Regler)"
    EXPECT_FALSE(Widgets.NormalRB->isEnabled());
    EXPECT_FALSE(Widgets.FastRB->isEnabled());
    EXPECT_TRUE(Widgets.FastRB->isChecked()) << "disabling keeps the criterion";
    EXPECT_TRUE(Widgets.TEdit->isEnabled());
    Widgets.PDControllerRB->click();
    EXPECT_FALSE(Widgets.TNEdit->isEnabled());
    EXPECT_TRUE(Widgets.TVEdit->isEnabled());
    Widgets.PIDControllerRB->click();
    EXPECT_TRUE(Widgets.TNEdit->isEnabled());
    EXPECT_TRUE(Widgets.TVEdit->isEnabled());
}

// The buttons and fields hand the user's choice to the page, the picture is that of the
// rule the page evaluates silently, and "Ermitteln" shows the page's parameters on the
// fields; the rules' numbers are the page's tests' (tests/page).
TEST_F(DesignPageTest, ErmittelnShowsThePagesParameters) {
    TypeTangent("1", "1", "10");
    Widgets.Type1RB->click();
    Widgets.PIDControllerRB->click();
    Widgets.Method8RB->click(); // "Takahashi (Abtast-PID-Regler)", which reads T
    TLoopsmithPage& page = Window.PageModel();
    const TDesignResult silent = EvaluateDesignRule(page.DesignPageState(), page.Characteristics());
    ASSERT_TRUE(silent.Succeeded());
    EXPECT_TRUE(Widgets.Button13->isEnabled());
    EXPECT_EQ(ShownPicture(), Picture(silent.Picture));
    EXPECT_EQ(Texts(), "0.00 0.00 0.00") << "a silent evaluation writes no field";
    std::vector<QString> shown;
    for (const char* sampleTime : {"0.1", "0.2"}) {
        Widgets.TEdit->setText(sampleTime);
        Widgets.Button13->click();
        EXPECT_TRUE(Boxes.Shown.empty());
        for (TPageField field : {TPageField::KREdit, TPageField::TNEdit, TPageField::TVEdit})
            EXPECT_EQ(Widgets.Field(field)->text().toStdString(), page.Fields().Text(field)) << sampleTime;
        shown.push_back(Texts());
    }
    EXPECT_NE(shown[0], "0.00 0.00 0.00");
    EXPECT_NE(shown[1], shown[0]) << "the rule read the sample time typed";
    EXPECT_EQ(page.Fields().Text(TPageField::TEdit), "0.2") << "the typed sample time reached the page";
}

TEST_F(DesignPageTest, AFaultInTheRuleIsReportedAndCopiesNothing) {
    TypeTangent("2", "1", "10");
    Widgets.Type1RB->click();
    Widgets.PIDControllerRB->click();
    Widgets.Button13->click();
    ASSERT_EQ(Texts(), "4.75 13.5 0.47");
    // A new analysis result that the page has not seen yet: KS = 0, as before any analysis.
    Widgets.KSEdit->setText("0");
    ASSERT_TRUE(Widgets.Button13->isEnabled());
    Widgets.Button13->click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Fließkommafehler bei der Berechnung der Reglerparameter.");
    EXPECT_EQ(Boxes.Shown[0].Icon, zx::TMsgIcon::Error);
    EXPECT_EQ(Texts(), "4.75 13.5 0.47");
    EXPECT_EQ(ShownPicture(), Picture(0));
    EXPECT_FALSE(Widgets.Button13->isEnabled());
}

// Values outside what a rule assumes: no negative parameter, and no KR = 0 from the
// oscillation test without KRkrit; "Ermitteln" is disabled, and run anyway it says why.
TEST_F(DesignPageTest, ValuesOutsideTheRulesAssumptionsGiveTheReasonNotAParameter) {
    // As the tangent of a noisy record typed "ohne Ausgleich" writes it (a typed negative
    // number is refused by the field).
    Widgets.KISEdit->setText("0.01");
    Window.PageModel().EnterValue(TPageField::TuEdit, -82.26L);
    Widgets.Type2RB->click();
    Widgets.PControllerRB->click();
    EXPECT_FALSE(Widgets.Button13->isEnabled());
    EXPECT_EQ(ShownPicture(), Picture(0));
    Window.Button13Click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text.rfind("Die Einstellregel setzt Tu > 0 voraus (Tu = -82.26).", 0), 0u)
        << Boxes.Shown[0].Text;
    EXPECT_EQ(Boxes.Shown[0].Icon, zx::TMsgIcon::Information);
    EXPECT_EQ(Widgets.Image1->toolTip().toStdString(), Boxes.Shown[0].Text);
    EXPECT_EQ(Texts(), "0.00 0.00 0.00");

    Widgets.Method6RB->click();
    EXPECT_FALSE(Widgets.Button13->isEnabled());
    EXPECT_EQ(Widgets.Image1->toolTip().toStdString().rfind("KRkrit fehlt (Schwingversuch)", 0), 0u);
    Window.Button13Click();
    EXPECT_EQ(Texts(), "0.00 0.00 0.00");
}

TEST_F(DesignPageTest, AMissingRuleIsReportedOnlyByErmitteln) {
    TypeTangent("2", "1", "10");
    Widgets.Type1RB->click();
    Widgets.Method2RB->click(); // "Oppelt" has no PD rule
    Widgets.PDControllerRB->click();
    EXPECT_TRUE(Boxes.Shown.empty()) << "a change on the page evaluates silently";
    EXPECT_FALSE(Widgets.Button13->isEnabled());
    EXPECT_EQ(ShownPicture(), Picture(0));
    // The button is disabled; its handler still reports when run.
    Window.Button13Click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Für den gewählten Reglertyp existiert im gewählten Entwurfsverfahren keine Einstellregel.");
    EXPECT_EQ(Boxes.Shown[0].Icon, zx::TMsgIcon::Information);
    EXPECT_EQ(Texts(), "0.00 0.00 0.00");
    EXPECT_EQ(ShownPicture(), Picture(0));
}

TEST_F(DesignPageTest, ADisabledMethodShowsTheCrossWithoutAMessage) {
    TypeTangent("2", "1", "10");
    Widgets.Type1RB->click();
    Widgets.Method2RB->click();
    ASSERT_EQ(ShownPicture(), Picture(34));
    ASSERT_TRUE(Widgets.Button13->isEnabled());
    Widgets.Type3RB->click();
    EXPECT_TRUE(Widgets.Method2RB->isChecked());
    EXPECT_FALSE(Widgets.Method2RB->isEnabled());
    EXPECT_EQ(ShownPicture(), Picture(0));
    EXPECT_FALSE(Widgets.Button13->isEnabled());
    Window.Button13Click();
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Texts(), "0.00 0.00 0.00");
}

// The red cross says why there is no rule: as its tooltip, and in the status bar while the
// page is shown. While a rule applies the page looks as it always did.
TEST_F(DesignPageTest, TheCrossComesWithItsReason) {
    Window.show();
    auto reason = [this] {
        const TElidedLabel* status = Widgets.StatusPanelRuleReason;
        EXPECT_EQ(status->toolTip(), Widgets.Image1->toolTip());
        EXPECT_EQ(status->FullText(), Widgets.Image1->toolTip());
        EXPECT_EQ(status->isVisible(), Window.PageControl1->currentIndex() == 3 && !status->FullText().isEmpty());
        return Widgets.Image1->toolTip();
    };
    EXPECT_EQ(reason(), "Streckentyp unbekannt: „Chien, Hrones und Reswick“ setzt eine Strecke mit oder ohne "
                        "Ausgleich voraus. Den Streckentyp auf der Seite „Analyse“ ermitteln oder wählen.");
    EXPECT_FALSE(Widgets.StatusPanelRuleReason->isVisible()) << "not on the page shown first";
    Window.PageControl1->setCurrentIndex(3);
    EXPECT_TRUE(Widgets.StatusPanelRuleReason->isVisible());
    Widgets.Type1RB->click();
    Widgets.Method2RB->click();
    EXPECT_EQ(reason(), "Es fehlen die Kennwerte KS (Streckenverstärkung), Tg (Wendetangenten-Methode) und "
                        "Tu (Wendetangenten-Methode): noch 0. Zuerst auf der Seite „Analyse“ ermitteln.");
    // The status bar shows what fits of it, the window keeps its width.
    const QString shown = Widgets.StatusPanelRuleReason->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(Widgets.StatusPanelRuleReason->FullText().startsWith(shown.chopped(1)));
    EXPECT_EQ(Window.width(), 565);
    TypeTangent("2", "1", "10");
    Widgets.PIDControllerRB->click();
    EXPECT_EQ(reason(), "") << "Oppelt PID applies";
    EXPECT_EQ(ShownPicture(), Picture(35));
    Widgets.PDControllerRB->click();
    EXPECT_EQ(reason(), "Für einen PD-Regler gibt es bei „Oppelt“ keine Einstellregel.");
    Window.PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(Widgets.StatusPanelRuleReason->isVisible()) << "the reason belongs to the page Entwurf";
    EXPECT_TRUE(Boxes.Shown.empty()) << "the reason needs no box";
}

// At the window's default size the reason for the cross is readable in full on the page,
// below the picture, for every guidance the page gives; the status bar could show only
// "Streckentyp unbekannt: „C…". No group of the page overlaps another or leaves the page.
TEST_F(DesignPageTest, TheWholeReasonShowsAtTheDefaultSize) {
    Window.show();
    Window.PageControl1->setCurrentIndex(3);
    const QRect page = Widgets.TabSheet4->rect();
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        QApplication::processEvents();
        const QString reason = Widgets.Image1->toolTip();
        ASSERT_FALSE(reason.isEmpty());
        const QLabel* label = Widgets.RuleReasonLabel;
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), reason);
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line of it shows";
        const QRect shown(label->mapTo(Widgets.TabSheet4, QPoint(0, 0)), label->size());
        EXPECT_TRUE(page.contains(shown));
        const std::vector<QWidget*> groups = {Widgets.MethodGroup,       Widgets.CHRCriteriaGroup,
                                              Widgets.ParameterGroup,    Widgets.ControllerTypeGroup,
                                              Widgets.TSumCriteriaGroup, Widgets.RuleGroup};
        for (QWidget* a : groups) {
            EXPECT_TRUE(page.contains(a->geometry())) << a->objectName().toStdString();
            EXPECT_GE(a->height(), a->minimumSizeHint().height());
            for (QWidget* b : groups) {
                if (a == b) continue;
                EXPECT_FALSE(a->geometry().intersects(b->geometry()));
            }
        }
    };
    check("process type unknown");
    Widgets.Type1RB->click();
    Widgets.Method2RB->click();
    check("characteristics missing");
    Widgets.Method9RB->click();
    Widgets.PDControllerRB->click();
    check("no rule for the controller");
    EXPECT_EQ(Window.size(), QSize(565, 504)) << "the window keeps its size";
    TypeTangent("2", "1", "10");
    Widgets.Method2RB->click();
    Widgets.PIDControllerRB->click();
    QApplication::processEvents();
    EXPECT_FALSE(Widgets.RuleReasonLabel->isVisible()) << "a rule applies";
}

TEST_F(DesignPageTest, ClipboardGetsTheStructureAndTheShownTexts) {
    Widgets.KREdit->setText("4.75");
    Widgets.TNEdit->setText("13.5");
    Widgets.Button14->click();
    // The six lines as they always were, then the shown result in the controllers' forms
    // (KI = 4.75/13.5, XP = 100/4.75, 13.5/60 min, 60/13.5 repeats per minute).
    EXPECT_EQ(Clipboard.Content, "1\r\n1\r\n0\r\n4.75\r\n13.5\r\n0.00\r\n"
                                 "\r\nReglerformen\tPI\tN = 10\r\n"
                                 "Ideal KR, TN, TV\t4.75\t13.5\t0\r\n"
                                 "Parallel KP, KI, KD\t4.75\t0.3519\t0\r\n"
                                 "Seriell KR', TN', TV'\t4.75\t13.5\t0\r\n"
                                 "Proportionalband XP/%\t21.05\r\n"
                                 "TN, TV/min\t0.225\t–\r\n"
                                 "Wiederholungen/min\t4.444\r\n"
                                 "Filterzeit Tf = TV/N\t–\r\n");

    const struct {
        QRadioButton* Controller;
        const char* Structure;
    } cases[] = {{Widgets.PControllerRB, "1\r\n0\r\n0\r\n"},
                 {Widgets.PDControllerRB, "1\r\n0\r\n1\r\n"},
                 {Widgets.PIDControllerRB, "1\r\n1\r\n1\r\n"}};
    for (const auto& c : cases) {
        c.Controller->click();
        Widgets.Button14->click();
        EXPECT_EQ(Clipboard.Content.substr(0, 9), c.Structure) << c.Controller->text().toStdString();
    }
    // A P takes neither the TN nor the TV that its fields still show.
    Widgets.PControllerRB->click();
    Widgets.Button14->click();
    EXPECT_EQ(Clipboard.Content, "1\r\n0\r\n0\r\n4.75\r\n13.5\r\n0.00\r\n"
                                 "\r\nReglerformen\tP\tN = 10\r\n"
                                 "Ideal KR, TN, TV\t4.75\t0\t0\r\n"
                                 "Parallel KP, KI, KD\t4.75\t0\t0\r\n"
                                 "Seriell KR', TN', TV'\t4.75\t0\t0\r\n"
                                 "Proportionalband XP/%\t21.05\r\n"
                                 "TN, TV/min\t–\t–\r\n"
                                 "Wiederholungen/min\t–\r\n"
                                 "Filterzeit Tf = TV/N\t–\r\n");
}

TEST_F(DesignPageTest, ShowingThePageBringsItUpToDate) {
    Widgets.Type1RB->click();
    ASSERT_FALSE(Widgets.Button13->isEnabled());
    TypeTangent("2", "1", "10"); // analysis values do not refresh the page themselves
    // Checking an already checked button by code is no change.
    Widgets.Method1RB->setChecked(true);
    for (int page : {1, 2, 0}) {
        Window.PageControl1->setCurrentIndex(page);
        EXPECT_FALSE(Widgets.Button13->isEnabled()) << "page " << page;
    }
    Window.PageControl1->setCurrentIndex(3);
    EXPECT_TRUE(Widgets.Button13->isEnabled());
    EXPECT_EQ(ShownPicture(), Picture(14));
}

} // namespace
} // namespace loopsmith

// The window's frame: properties, toolbar, page control with its four pages and the
// status bar.
#include "ui/LoopsmithFm.h"

#include "page/LoopsmithPageModel.h"

#include "ui/ElidedLabel.h"
#include "ui/EventGuard.h"
#include "ui/HelpSection.h"
#include "ui/LoopsmithInfoDlg.h"
#include "ui/LoopsmithOptionsDlg.h"
#include "ui/TPaintBox.h"

#include <QCheckBox>
#include "ui/ToolbarImages.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>
#include <string_view>

namespace loopsmith {
namespace {

QToolButton* AddButton(QToolBar* bar, const std::vector<QIcon>& images, int picture, const QString& hint, bool toggle) {
    auto* button = new QToolButton(bar);
    button->setIcon(images[static_cast<std::size_t>(picture)]);
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(29, 28);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    if (toggle) {
        button->setCheckable(true);
        button->setChecked(true);
    }
    bar->addWidget(button);
    return button;
}

} // namespace

void TForm1::CreateFrame() {
    setWindowTitle(QStringLiteral("Loopsmith"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QFont windowFont;
    windowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    windowFont.setPointSize(8);
    setFont(windowFont);
    move(307, 157);
    resize(565, 504);

    CreateToolBar();

    PageControl1 = new QTabWidget(this);
    PageControl1->setUsesScrollButtons(false);
    setCentralWidget(PageControl1);
    CreateSignalPages();
    CreateAnalysisPage();
    CreateDesignPage();
    PageControl1->setCurrentIndex(0);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { RunGuarded(this, [this, index] { PageControl1Change(index); }); });

    CreateStatusBar();

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    ConnectGuarded(help, &QShortcut::activated, this, [this] { HelpForShownPage(); });
}

void TForm1::CreateToolBar() {
    const std::vector<QIcon> images = CreateToolbarImages();
    ToolBar1 = new QToolBar(this);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(34);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    ToolButton6 = AddButton(ToolBar1, images, 5, QStringLiteral("Gemeinsame Ordinate für Original-Signale"), true);
    ToolButton4 =
        AddButton(ToolBar1, images, 3, QStringLiteral("Eingangssignal unter 'Signale normiert' anzeigen"), true);
    ToolButton5 =
        AddButton(ToolBar1, images, 4, QStringLiteral("Ausgangssignal unter 'Signale normiert' anzeigen"), true);
    ToolButton11 = AddButton(ToolBar1, images, 7, QStringLiteral("Messcursor ein/aus"), true);
    ToolButton7 = ToolBar1->addSeparator();
    ToolButton10 = AddButton(ToolBar1, images, 6, QStringLiteral("Drucken"), false);
    MeasuredDataButton = AddButton(ToolBar1, images, 9, QStringLiteral("Messdaten laden"), false);
    ToolButton1 = AddButton(ToolBar1, images, 2, QStringLiteral("Kurve speichern"), false);
    ReportButton = AddButton(ToolBar1, images, 10, QStringLiteral("Bericht speichern …"), false);
    ToolButton8 = ToolBar1->addSeparator();
    ToolButton2 = AddButton(ToolBar1, images, 0, QStringLiteral("Optionen"), false);
    ToolButton9 = ToolBar1->addSeparator();
    ToolButton3 = AddButton(ToolBar1, images, 1, QStringLiteral("Über Loopsmith"), false);
    ToolButton12 = AddButton(ToolBar1, images, 8, QStringLiteral("Online-Hilfe"), false);

    PopupMenu1 = new QMenu(this);
    Eingangssignaloriginal1 = PopupMenu1->addAction(QStringLiteral("Eingangssignal original"));
    Ausgangssignaloriginal1 = PopupMenu1->addAction(QStringLiteral("Ausgangssignal original"));
    Eingangssignalnormiert1 = PopupMenu1->addAction(QStringLiteral("Eingangssignal normiert"));
    Ausgangssignalnormiert1 = PopupMenu1->addAction(QStringLiteral("Ausgangssignal normiert"));
    for (QAction* item : PopupMenu1->actions())
        ConnectGuarded(item, &QAction::triggered, this, [this, item] { Eingangssignaloriginal1Click(item); });

    ToolButton1->setMenu(PopupMenu1);
    // The button does nothing but offer its menu, so all of it opens the menu.
    ToolButton1->setPopupMode(QToolButton::InstantPopup);
    ToolButton1->setFixedSize(41, 28);

    // A toggle's state is the page's: every change, by a click or by loading a model file,
    // reaches it before the views draw again, and the readouts follow what the views show.
    const std::pair<QToolButton*, bool TPageViewState::*> toggles[] = {{ToolButton6, &TPageViewState::CommonAxis},
                                                                       {ToolButton4, &TPageViewState::ShowIn},
                                                                       {ToolButton5, &TPageViewState::ShowOut},
                                                                       {ToolButton11, &TPageViewState::Cursors}};
    for (const auto& toggle : toggles) {
        bool TPageViewState::*shown = toggle.second;
        connect(toggle.first, &QToolButton::toggled, this, [this, shown](bool on) {
            FPageModel->Views.*shown = on;
            FPageModel->ViewsChanged();
        });
    }
    ConnectGuarded(ToolButton6, &QToolButton::clicked, this, [this] { CommonAxisCBClick(); });
    ConnectGuarded(ToolButton4, &QToolButton::clicked, this, [this] { InNormCBClick(); });
    ConnectGuarded(ToolButton5, &QToolButton::clicked, this, [this] { InNormCBClick(); });
    ConnectGuarded(ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(); });
    ConnectGuarded(ToolButton10, &QToolButton::clicked, this, [this] { ToolButton10Click(); });
    ConnectGuarded(MeasuredDataButton, &QToolButton::clicked, this, [this] { MeasuredDataButtonClick(); });
    ConnectGuarded(ReportButton, &QToolButton::clicked, this, [this] { ReportButtonClick(); });
    ConnectGuarded(ToolButton2, &QToolButton::clicked, this, [this] { Optionen2Click(); });
    ConnectGuarded(ToolButton3, &QToolButton::clicked, this, [this] { Info2Click(); });
    ConnectGuarded(ToolButton12, &QToolButton::clicked, this, [this] { ToolButton12Click(); });
}

void TForm1::CreateStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setFixedHeight(19);
    bar->setSizeGripEnabled(true);
    StatusPanel0 = new QLabel(QStringLiteral("Fertig."), bar);
    StatusPanel0->setFixedWidth(75);
    StatusPanel1 = new QLabel(QStringLiteral("Reglerentwurf aus der Sprungantwort"), bar);
    StatusPanel1->setFixedWidth(200);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(StatusPanel0);
    RecordSourcePanel = new QLabel(bar);
    bar->addWidget(RecordSourcePanel);
    StatusPanelRuleReason = new TElidedLabel(bar);
    StatusPanelRuleReason->hide();
    bar->addWidget(StatusPanelRuleReason, 1);
    bar->addPermanentWidget(StatusPanel1);
    setStatusBar(bar);
}

void TForm1::CommonAxisCBClick() {
    PaintBox1->PaintNow();
}

void TForm1::InNormCBClick() {
    PaintNormalisedViews();
}

void TForm1::ToolButton11Click() {
    PaintAllViews();
}

void TForm1::Optionen2Click() {
    TLoopsmithOptionsDialog dialog(this);
    dialog.EnableCB->setChecked(EnableInputActive);
    dialog.SHowPT1TtAppCB->setChecked(FPageModel->Views.ShowPT1TtApp);
    if (dialog.exec() != QDialog::Accepted) return;
    EnableInputActive = dialog.EnableCB->isChecked();
    FPageModel->Views.ShowPT1TtApp = dialog.SHowPT1TtAppCB->isChecked();
    PaintAllViews();
}

void TForm1::Info2Click() {
    TLoopsmithInfoDialog dialog(this);
    dialog.exec();
}

void TForm1::ToolButton12Click() {
    ShowHelp("HAUPT_INDEX");
}

std::string_view HelpTopicOfPage(int index) {
    static constexpr std::string_view PageTopics[] = {"SIGNALE_ORIGINAL", "SIGNALE_NORMIERT", "ANALYSE", "ENTWURF"};
    if (index < 0 || index >= static_cast<int>(std::size(PageTopics))) return "HAUPT_INDEX";
    return PageTopics[index];
}

void TForm1::HelpForShownPage() {
    ShowHelp(HelpTopicOfPage(PageControl1->currentIndex()));
}

void TForm1::ShowHelp(std::string_view topic) {
    ShowHelpSection(this, topic);
}

void TForm1::PageControl1Change(int index) {
    // The analysis values do not refresh the design page themselves: showing it does.
    if (index == 3)
        UpdateDesignPage();
    else
        StatusPanelRuleReason->hide();
}

} // namespace loopsmith

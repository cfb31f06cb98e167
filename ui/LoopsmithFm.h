// The block's window TForm1: its controls, which show the state of the block's page model
// (signal set, model curve, fields, readouts, cursors, markers, constructions, zoom) and hand
// the user's edits to it. Its handlers are split over files by page (LoopsmithFmSignalPages, …AnalysisPage,
// …DesignPage, …Views); this header is the one class behind them. They stay one class rather
// than a controller per page: the design names every handler a member of TForm1, and with the
// state in the page model each file holds only its page's widgets and their wiring.
#pragma once

#include "analysis/LoopsmithProcessType.h"
#include "plot/ZXViewZoom.h"
#include "design/LoopsmithDesignTypes.h"
#include "page/LoopsmithPageModel.h"
#include "report/LoopReportData.h"
#include "signals/ZXList.h"

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace zx {
class TRealEdit;
class TIntegerEdit;
class TZXCanvas;
class TZXGraphic;
} // namespace zx

namespace loopsmith {

class TElidedLabel;
class TPaintBox;

// Window left, top, width and height as the model file's lines 2 to 5 give them.
struct TGeometryLines {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
class TFormPageFields;
class TLoopsmithPage;
struct TDesignResult;
struct TMeasuredData;

// The anchor of the help section that F1 opens for a page of PageControl1.
std::string_view HelpTopicOfPage(int index);

class TForm1 : public QMainWindow {
    // The page model owns the block's state; it comes first, so that the names below that
    // refer into it can be bound. Its fields show on the edit widgets through FPageFields.
    std::unique_ptr<TLoopsmithPage> FPageModel;
    std::unique_ptr<TFormPageFields> FPageFields;

    // Public is what the block's exports use and what the window's wiring tests drive
    // besides the widgets, which users' tools and the tests find by their object names
    // (every widget carries the name of its member, LoopsmithFmObjectNames.cpp).
public:
    TForm1();
    ~TForm1() override;

    // --- What the exports use -----------------------------------------------------------
    // A host simulation run: InitSimulation at the first instant (the first sample is then
    // recorded like every other), RecordSample for every recorded step, EndSimulation at the
    // end, which makes the recording the signal set.
    void InitSimulation();
    // Inline: it runs once per simulation step and only appends and counts (and hands each
    // batch of samples to the summaries).
    void RecordSample(long double stepSize, long double input, long double output) {
        TimeList.MakeRoom();
        InList.MakeRoom();
        OutList.MakeRoom();
        TimeList.AddToRoom(static_cast<float>(static_cast<long double>(SampleCount) * stepSize));
        InList.AddToRoom(static_cast<float>(input));
        OutList.AddToRoom(static_cast<float>(output));
        ++SampleCount;
        if (SampleCount % SummaryBatch == 0) SummariseRecording();
    }
    void EndSimulation();
    // A run hands every SummaryBatch samples to the lists' summaries.
    static constexpr int SummaryBatch = 4096;
    static_assert(SummaryBatch % zx::TSampleSummary::BlockSize == 0);

    // The block's state, which this window shows: a user's edit goes to it, and what it
    // announces shows on the widgets.
    TLoopsmithPage& PageModel() { return *FPageModel; }

    // Options (options dialog and model file).
    bool EnableInputActive = false;

    // Set by loading: the geometry lines as the model file held them and where the window
    // was put for them, within reach of the screens. While the window stays there, saving
    // writes the lines as they were read, so that a host reads back what it wrote.
    struct TLoadedPlacement {
        TGeometryLines Lines;
        QPoint ShownPosition;
        QSize ShownSize;
    };
    std::optional<TLoadedPlacement> LoadedPlacement;

    // The page shown and the toolbar's toggles, which the model file keeps.
    QTabWidget* PageControl1 = nullptr;
    QToolButton* ToolButton6 = nullptr;  // common ordinate of the original signals
    QToolButton* ToolButton4 = nullptr;  // input signal in the normalised views
    QToolButton* ToolButton5 = nullptr;  // output signal in the normalised views
    QToolButton* ToolButton11 = nullptr; // measurement cursors on/off

    // --- What the wiring tests drive ----------------------------------------------------
    // Measured data become the recorded signal set exactly as at the end of a run, then are
    // normalised as how says (by the parameters given, or at the step found); the status bar
    // names source and the sample count. The finding when the step was searched. "Messdaten
    // laden" calls it after its dialogs.
    std::optional<TStepFinding> AdoptMeasuredData(const TMeasuredData& data, const QString& source,
                                                  const TRecordNormalisation& how = {});

    // Repaints the three views at once, in the order original, normalised, analysis.
    void PaintAllViews();
    // The one plot object of the three views and of printing, with the scaling of the last
    // drawing: where a view's times and values are on its box.
    std::unique_ptr<zx::TZXGraphic> Graphic;

    // "Ermitteln"; run on its own, it reports even while the button is disabled.
    void Button13Click();
    // Checks the method and criteria buttons of a rule and determines its parameters, as
    // "Ermitteln" does.
    void TakeOverDesignRule(const TDesignPageState& rule);

protected:
    // The user cannot close the block's window: closing minimises it.
    void closeEvent(QCloseEvent* event) override;

private:
    // The field store hands the page's writes to the widgets and shows what follows from them.
    friend class TFormPageFields;

    // The widgets, handlers and drawing that only the window's own files use; they keep the
    // names of the design, so that every behaviour is found by its name.

    // --- Signal set (recorded during a run, normalised by the "Norm." buttons) ---------
    // The page's lists (PageModel().Signals()) by their names in the window.
    zx::TSingleList& InList = FPageModel->Signals().InList;
    zx::TSingleList& OutList = FPageModel->Signals().OutList;
    zx::TSingleList& TimeList = FPageModel->Signals().TimeList;
    zx::TSingleList& InNormList = FPageModel->Signals().InNormList;
    zx::TSingleList& OutNormList = FPageModel->Signals().OutNormList;
    zx::TSingleList& TimeNormList = FPageModel->Signals().TimeNormList;
    zx::TSingleList& ApproxTimeList = FPageModel->Signals().ApproxTimeList;
    zx::TSingleList& ApproxOutList = FPageModel->Signals().ApproxOutList;
    std::int32_t SampleCount = 0;

    // --- Dragging a cursor of the original view or a marker of the normalised view ------
    // The cursors, markers, constructions and the option "PT1-Tt-Approximation anzeigen" are
    // the page's (PageModel().Views); the window only knows what the mouse holds.
    bool DraggingCursor1 = false, DraggingCursor2 = false;
    bool DraggingMarker1 = false, DraggingMarker2 = false;

    // --- Frame ---------------------------------------------------------------------------
    QToolBar* ToolBar1 = nullptr;
    QAction* ToolButton7 = nullptr;            // separator
    QToolButton* ToolButton10 = nullptr;       // print
    QToolButton* MeasuredDataButton = nullptr; // "Messdaten laden"
    QToolButton* ToolButton1 = nullptr;        // save curve, with PopupMenu1
    QToolButton* ReportButton = nullptr;       // "Bericht speichern …"
    QAction* ToolButton8 = nullptr;            // separator
    QToolButton* ToolButton2 = nullptr;        // options
    QAction* ToolButton9 = nullptr;            // separator
    QToolButton* ToolButton3 = nullptr;        // about
    QToolButton* ToolButton12 = nullptr;       // online help
    QMenu* PopupMenu1 = nullptr;
    // The curve export's items of PopupMenu1.
    QAction* Eingangssignaloriginal1 = nullptr; // "Eingangssignal original"
    QAction* Ausgangssignaloriginal1 = nullptr; // "Ausgangssignal original"
    QAction* Eingangssignalnormiert1 = nullptr; // "Eingangssignal normiert"
    QAction* Ausgangssignalnormiert1 = nullptr; // "Ausgangssignal normiert"

    QWidget* TabSheet1 = nullptr; // "Signale original"
    QWidget* TabSheet2 = nullptr; // "Signale normiert"
    QWidget* TabSheet3 = nullptr; // "Analyse"
    QWidget* TabSheet4 = nullptr; // "Entwurf"
    QScrollArea* ScrollBox1 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    QScrollArea* ScrollBox3 = nullptr;
    QScrollArea* ScrollBox4 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    TPaintBox* PaintBox2 = nullptr;
    TPaintBox* PaintBox3 = nullptr;
    // "Sprung suchen" in the context menu of "Signale original" (LoopsmithFmStepFinder.cpp).
    QAction* FindStepAction = nullptr;
    // "Modell anpassen ..." in the context menu of the analysis view (LoopsmithFmModelFit.cpp).
    QAction* ModelFitAction = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    TElidedLabel* StatusPanelRuleReason = nullptr; // why there is no rule, on the page "Entwurf"
    QLabel* RecordSourcePanel = nullptr;           // the file of loaded measured data and its samples

    // --- Page "Signale original" --------------------------------------------------------
    QGroupBox* NormCursorGroup = nullptr; // "Normierung (Arbeitspunkt) und Zeitfenster"
    zx::TRealEdit* t1CursorEdit = nullptr;
    zx::TRealEdit* In1CursorEdit = nullptr;
    zx::TRealEdit* Out1CursorEdit = nullptr;
    zx::TRealEdit* t2CursorEdit = nullptr;
    zx::TRealEdit* In2CursorEdit = nullptr;
    zx::TRealEdit* Out2CursorEdit = nullptr;
    zx::TRealEdit* dtCursorEdit = nullptr;
    // The six "Norm." buttons; their Tag (1 … 6) tells Button2Click which value to take.
    QPushButton* Button2 = nullptr; // t1
    QPushButton* Button3 = nullptr; // t2
    QPushButton* Button4 = nullptr; // IN1
    QPushButton* Button5 = nullptr; // IN2
    QPushButton* Button7 = nullptr; // OUT1
    QPushButton* Button6 = nullptr; // OUT2

    // --- Page "Signale normiert" --------------------------------------------------------
    QGroupBox* NormWindowGroup = nullptr; // "Normierung und Zeitfenster"
    zx::TRealEdit* tStartEdit = nullptr;
    zx::TRealEdit* tEndEdit = nullptr;
    zx::TRealEdit* InOffsetEdit = nullptr;
    zx::TRealEdit* OutOffsetEdit = nullptr;
    QGroupBox* MarkerGroup = nullptr; // "Marker"
    zx::TRealEdit* t1CursorNormEdit = nullptr;
    zx::TRealEdit* y1CursorNormEdit = nullptr;
    zx::TRealEdit* t2CursorNormEdit = nullptr;
    zx::TRealEdit* y2CursorNormEdit = nullptr;
    zx::TRealEdit* dtNormEdit = nullptr;
    zx::TRealEdit* dyNormEdit = nullptr;
    zx::TRealEdit* dydtNormEdit = nullptr;
    zx::TRealEdit* y2y1NormEdit = nullptr;

    // --- Page "Analyse" -----------------------------------------------------------------
    QGroupBox* ProcessTypeGroup = nullptr; // "Streckentyp"
    QRadioButton* Type1RB = nullptr;       // "mit Ausgleich"
    QRadioButton* Type2RB = nullptr;       // "ohne Ausgleich"
    QRadioButton* Type3RB = nullptr;       // "unbekannt"
    QPushButton* Button1 = nullptr;
    // Beside the type buttons, which stay the user's: the type the fitted models give where
    // the detection says "unbekannt" or they clearly say otherwise ("Vorschlag: mit Ausgleich
    // (Modell PT1-Tt passt zu 98 %)"), else nothing.
    QLabel* TypeProposalLabel = nullptr;
    // A reverse-acting process (its output falls when the input rises) is analysed with its
    // output mirrored, so its fields hold the gains of the mirrored output, which the rules
    // read. Below the type buttons and below KR the window says so with the signs the
    // process and its controller really have ("KS = -0.3003", "KR = -7.683"); hidden
    // otherwise.
    QLabel* ReverseGainLabel = nullptr;
    QLabel* ReverseControllerLabel = nullptr;
    QGroupBox* ProcessGainGroup = nullptr; // "Streckenverstärkung"
    zx::TRealEdit* InEdit = nullptr;
    zx::TRealEdit* OutEdit = nullptr;
    zx::TRealEdit* KSEdit = nullptr;
    zx::TRealEdit* KISEdit = nullptr;
    QPushButton* Button8 = nullptr;
    QGroupBox* TangentGroup = nullptr; // "Wendetangenten-Methode"
    zx::TRealEdit* TuEdit = nullptr;
    zx::TRealEdit* TgEdit = nullptr;
    QPushButton* Button10 = nullptr;
    QGroupBox* PT1TtGroup = nullptr; // "P-T1-Tt-Approximation"
    zx::TRealEdit* T1Edit = nullptr;
    zx::TRealEdit* TtEdit = nullptr;
    QPushButton* Button11 = nullptr;
    QGroupBox* SumTimeGroup = nullptr; // "Summen-Zeitkonstante"
    zx::TRealEdit* TSumEdit = nullptr;
    QPushButton* Button9 = nullptr;
    QGroupBox* CriticalGroup = nullptr; // "Schwingversuch nach Ziegler/Nichols"
    zx::TRealEdit* KRkritEdit = nullptr;
    zx::TRealEdit* TPkritEdit = nullptr;
    QPushButton* Button12 = nullptr;
    QGroupBox* PTnGroup = nullptr; // "Betragsoptimum-Methode (P-Tn-Approximation)"
    zx::TRealEdit* T10Edit = nullptr;
    zx::TRealEdit* T50Edit = nullptr;
    zx::TRealEdit* T90Edit = nullptr;
    zx::TRealEdit* TaEdit = nullptr;
    zx::TIntegerEdit* nEdit = nullptr;
    QPushButton* Button15 = nullptr;

    // --- Page "Entwurf" -----------------------------------------------------------------
    QGroupBox* MethodGroup = nullptr;         // "Entwurfsverfahren"
    QGroupBox* ControllerTypeGroup = nullptr; // "Reglertyp"
    QGroupBox* CHRCriteriaGroup = nullptr;    // "Entwurfskriterien Chien, Hrones und Reswick"
    QGroupBox* TSumCriteriaGroup = nullptr;   // "Entwurfskrit. T-Summen-Regel"
    QGroupBox* ParameterGroup = nullptr;      // "Reglerparameter"
    QGroupBox* RuleGroup = nullptr;           // "Einstellregel"
    QRadioButton* Method1RB = nullptr;        // "Chien, Hrones und Reswick"
    QRadioButton* Method2RB = nullptr;        // "Oppelt"
    QRadioButton* Method3RB = nullptr;        // "Faustformeln"
    QRadioButton* Method4RB = nullptr;        // "Rosenberg"
    QRadioButton* Method5RB = nullptr;        // "Ziegler/Nichols"
    QRadioButton* Method6RB = nullptr;        // "Ziegler/Nichols (Schwingversuch)"
    QRadioButton* Method7RB = nullptr;        // "T-Summen-Regel"
    QRadioButton* Method8RB = nullptr;        // "Takahashi (Abtast-PID-Regler)"
    QRadioButton* Method9RB = nullptr;        // "Betragsoptimum"
    zx::TRealEdit* TEdit = nullptr;           // "Abtastzeit T =", the sampled controller's
    QRadioButton* PControllerRB = nullptr;    // "P"
    QRadioButton* PIControllerRB = nullptr;   // "PI"
    QRadioButton* PDControllerRB = nullptr;   // "PD"
    QRadioButton* PIDControllerRB = nullptr;  // "PID"
    QWidget* Panel4 = nullptr;                // the set-point or disturbance criterion
    QRadioButton* wOptRB = nullptr;           // "Gutes Führungsverhalten"
    QRadioButton* zOptRB = nullptr;           // "Gutes Störverhalten"
    QWidget* Panel5 = nullptr;                // the overshoot criterion
    QRadioButton* OvershootRB = nullptr;      // "20% Überschwingen"
    QRadioButton* AperiodicRB = nullptr;      // "Aperiodischer Verlauf"
    QRadioButton* NormalRB = nullptr;         // "Normale Einstellung"
    QRadioButton* FastRB = nullptr;           // "Schnelle Einstellung"
    zx::TRealEdit* KREdit = nullptr;
    zx::TRealEdit* TNEdit = nullptr;
    zx::TRealEdit* TVEdit = nullptr;
    QPushButton* Button13 = nullptr;         // "Ermitteln"
    QPushButton* Button14 = nullptr;         // "In Zwischenablage"
    QPushButton* ClosedLoopButton = nullptr; // "Regelkreis prüfen", below the two
    QLabel* Image1 = nullptr;                // the rule picture
    QLabel* RuleReasonLabel = nullptr;       // why there is no rule, in full below the picture

    // The state shown in status panel 0 ("Fertig.", "Rechne...", fit progress).
    QString StatusText() const;
    // The page's process type, which the buttons of "Streckentyp" show.
    TProcessType CheckedProcessType() const;
    // The page's choice of the buttons of "Entwurf", with the checked process type.
    TDesignPageState DesignPageState() const;
    // The method and controller-type buttons of "Entwurf".
    std::array<QRadioButton*, DesignMethodCount> MethodButtons() const;
    TControllerType CheckedControllerType() const;
    // The edit widget of a field of the chain.
    QLineEdit* PageFieldWidget(TPageField field) const;
    // Shows rule picture n in Image1, the red cross when there is none.
    void LoadRulePicture(int n);

    // The state shown in status panel 0.
    void SetStatusText(const QString& text);
    // The step finder: "Sprung suchen" normalises the record there, a run's as a measured
    // one, at its step; ShowFoundStep puts cursor 1 on the step and cursor 2 on the window's
    // end, draws the views and says in the status bar what was done.
    void CreateFindStepAction();
    void FindStepClick();
    void ShowFoundStep(const TStepFinding& finding);
    void ShowTypeProposal();
    void ShowReverseActing();
    // "Modell anpassen ...": the models fitted to the normalised record in their dialog,
    // whose "Kennwerte übernehmen" writes the chosen model's values into the page's fields.
    void CreateModelFitAction();
    void ModelFitClick();
    // Enables what the checked buttons allow, then evaluates the rule silently.
    void UpdateDesignPage();
    // "Bericht speichern …", the button after "Kurve speichern": the report of the loop on the
    // pages about the design page's rule, as PDF or HTML, and what it shows.
    void ReportButtonClick();
    TLoopReportData ReportData();
    // Paint entry points: paint the view on the given box at once, not waiting for the
    // platform's next repaint.
    void PaintBox1Paint(TPaintBox* box);
    void PaintBox2Paint(TPaintBox* box);
    // Repaints the normalised and the analysis view at once.
    void PaintNormalisedViews();
    // The summaries of the three lists over the samples recorded since the last call, while
    // they are in the cache (16 KiB of each list): the end of a run then draws ten million
    // samples without reading them again.
    void SummariseRecording();
    // "Messdaten laden": files chosen, the import dialog, then AdoptMeasuredData; a file
    // that cannot be read is reported and the signal set stays as it was.
    void MeasuredDataButtonClick();
    // Draw the original-signal view, or the normalised (PaintBox2) or analysis (PaintBox3)
    // view, on canvas: the box's surface, or a printer page when printing.
    void PrintPaint1(TPaintBox* box, zx::TZXCanvas& canvas, bool printing);
    void PrintPaint2(TPaintBox* box, zx::TZXCanvas& canvas, bool printing);
    // A readout the page computed (TLoopsmithPage::OnReadoutsChanged), on its fields.
    void ShowReadout(TPageReadout readout);
    // "Drucken": the view of the page shown, on one sheet of the current printer.
    void ToolButton10Click();
    // Cursor dragging in the original view and marker dragging in the normalised view.
    void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
    void PaintBox1MouseMove(int x, int y);
    void PaintBox1MouseUp();
    void PaintBox2MouseDown(Qt::MouseButton button, int x, int y);
    void PaintBox2MouseMove(int x, int y);
    void PaintBox2MouseUp();
    // Every view shows its whole record again; the end of a run and loaded data call it.
    void ResetViewZoom();
    // Double-click and "Ganze Kurve": the view shows its whole record again. Zoom is not
    // kept in the model file.
    void ShowWholeRecord(TPaintBox* box);
    // A wheel turn of delta eighths of a degree at (x, y): zooms the time axis around x,
    // or the value axis around y. A drag by dx, dy pixels pans a zoomed view.
    void ViewWheel(TPaintBox* box, int x, int y, int delta, bool valueAxis);
    void ViewPan(TPaintBox* box, int dx, int dy);
    // Handlers of the page "Analyse".
    void Button1Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button15Click();
    void Type1RBClick();
    // Handlers of the page "Entwurf"; every change of a radio button brings the page up to
    // date.
    void Method1RBClick();
    void PControllerRBClick();
    void NormalRBClick();
    void wOptRBClick();
    void Button14Click();
    // "Regelkreis prüfen": the closed-loop dialog on the page's process and rule.
    void ClosedLoopButtonClick();
    // Shows the picture of an evaluation, its message when asked to, and enables
    // "Ermitteln" when a rule applied without error.
    void ShowDesignResult(const TDesignResult& result, bool showMessages);
    // Why there is no rule: the picture's tooltip, and in the status bar while the page is
    // shown; an empty reason clears both.
    void ShowDesignFailureReason(const QString& reason);
    // The four items of PopupMenu1 share this handler; Sender is the item clicked.
    void Eingangssignaloriginal1Click(QAction* Sender);

    // The "Norm." buttons.
    void Button2Click(int tag);
    // A time typed into t1CursorEdit or t2CursorEdit and confirmed moves that cursor there.
    void CursorTimeEditConfirmed(int cursor);
    // The fields of the cursor readout in the order of TCursorField.
    std::array<zx::TRealEdit*, 7> CursorReadoutEdits() const;
    // The view a box shows.
    TPageView ViewOf(const TPaintBox* box) const;

    // Where the open dialog of "Messdaten laden" starts.
    std::string FMeasuredDataFolder;

    // Binds the plot object to a box's surface for drawing on it outside a paint, with the
    // scaling of the last paint.
    template <class Draw>
    void DrawOnBox(TPaintBox* box, Draw draw);
    // A paint entry point: the view drawn by printPaint onto the box's own surface.
    void PaintOnScreen(TPaintBox* box, void (TForm1::*printPaint)(TPaintBox*, zx::TZXCanvas&, bool));
    // The box whose drawing set the plot object's scaling last (none after printing). A drag
    // in another box first draws that box again, so that it works on its own scaling.
    TPaintBox* FLastDrawnBox = nullptr;
    zx::TViewZoom& ZoomOf(const TPaintBox* box);
    bool ViewHasRecord(const TPaintBox* box) const;
    // Wheel, pan and whole record of a view, run under the general error handler.
    void ConnectViewZoom(TPaintBox* box);
    void UseScalingOf(TPaintBox* box);
    // The mouse handlers of a view, run under the general error handler.
    void ConnectViewMouse(TPaintBox* box, void (TForm1::*down)(Qt::MouseButton, int, int),
                          void (TForm1::*move)(int, int), void (TForm1::*up)());

    // The result fields of the page "Analyse" in the order of the analysis field table.
    std::array<QLineEdit*, 16> FResultFields{};

    // The end of a run and adopted data: the whole record shown in every view, "Fertig.".
    void ShowAdoptedRecord();

    // The radio buttons of "Streckentyp" and "Entwurf": what the user checked, handed to the
    // page; and the page's choice shown on them, without firing their handlers again.
    TProcessType CheckedTypeButton() const;
    TDesignPageState CheckedDesignButtons() const;
    void ShowDesignChoice();

    void FormCreate();
    void FormDestroy();
    void FormClose(QCloseEvent* event);

    // Frame and pages, each in the file of its page.
    void CreateFrame();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateSignalPages();
    void CreateAnalysisPage();
    void CreateDesignPage();
    // The widgets' object names, once they exist.
    void NameWidgets();

    // Toolbar handlers.
    void CommonAxisCBClick();
    void InNormCBClick();
    void ToolButton11Click();
    void PageControl1Change(int index);
    void Optionen2Click();
    void Info2Click();
    void ToolButton12Click();
    // F1: the help at the section of the page shown.
    void HelpForShownPage();
    // Opens the help file beside the library at a topic; a German box when it cannot.
    void ShowHelp(std::string_view topic);
};

} // namespace loopsmith

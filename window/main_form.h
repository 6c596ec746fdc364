// The program's one window: the Pronto area, the decimal-entry area, the Sircs
// area and the PC code area.
//
// The boxes are both display and working storage. Each Convert action reads
// its input from boxes, calls the conversion core (conversion/) for every
// decoding step, writes each result into its box, and reads later inputs back
// from the boxes that earlier steps wrote. So a box that a conversion leaves
// unwritten carries its content, the user's typing included, into that
// conversion. The only other state is the CodeParts record, which both actions
// share for the whole run. No decoding happens here.
#pragma once

#include "conversion/layout_check.h"
#include "conversion/pc_code.h"
#include "conversion/pronto.h"
#include "conversion/sirc_key.h"
#include "conversion/text.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace lists {
struct KeyEntry;
}

class Batch_form;
class Key_panel;
class QComboBox;
class QMimeData;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;

class Main_form : public QWidget
{
    Q_OBJECT

public:
    // The client area the fixed layout is drawn on, in pixels at 96 dpi.
    static constexpr QSize kClientSize {601, 531};

    explicit Main_form(QWidget *parent = nullptr);
    ~Main_form() override;

    [[nodiscard]] const conversion::CodeParts &codeParts() const { return codeParts_; }

    // The batch window, opened (or brought forward) with the focus in its
    // input area. Ctrl+B, the button beside Convert and a dropped file or
    // list open it.
    Batch_form *openBatch();
    // A key of a list, shown step by step: its Pronto text in Text1 and the
    // Pronto conversion, or its numbers and variant in the decimal entries and
    // the decimal conversion, on boxes cleared of any earlier key. A Pronto
    // text whose word 4 names no count converts with the count the list
    // gave it, put into the Bits box.
    void showListKey(const lists::KeyEntry &entry);
    // The code of kRemoteModels[model], whole, to the clipboard.
    void copyCode(std::size_t model);
    // The panel below the fixed layout, with the key just converted in every
    // notation, opened or closed (its button, Alt+N); the window grows by
    // the panel's height as far as the screen has room.
    void showKeyPanel(bool shown);
    [[nodiscard]] Key_panel *keyPanel() const { return keyPanel_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void convertPronto(); // Command1
    void convertDecimal(); // Command2

private:
    // A refusal, a conversion's warning, or a word on what the box took
    // (no conversion's: said as it stands).
    enum class MessageKind { Refusal, Warning, Notice };

    void createInstruction();
    void createProntoArea();
    void createDecimalArea();
    void createSircsArea();
    void createPcCodeArea();
    void createCopyingAndBatch();
    void createKeyPanel();
    void placeOnScrollingPage();
    void setTabOrderAndFocus();
    void fitFonts();
    void Load();

    QLineEdit *addBox(int number, QWidget *parent, QRect geometry, const QString &accessibleName);
    QLabel *addLabel(const QString &name, QWidget *parent, QRect geometry, const QString &caption);

    // The groups of bits into the Sircs area, and their reversals.
    void showGroups(const conversion::BitGroups &groups);
    // The Sircs area as a Pronto text of the key's frame fills it: its
    // count, bits, reversals and, from the record, its hex values.
    void showSircsOfKey(const conversion::SircKey &key);
    void writeCodes();
    void refuse(const QString &reason);
    void showMessage(MessageKind kind, const QString &text);
    void clearMessage();
    void fitMessage();
    // When the message shown says words are misplaced and the Pronto box
    // holds a code that can be read, the step that rewrites it and converts.
    void offerTidy(const std::optional<conversion::LayoutWarning> &shown);
    void tidyAndConvert();
    // A remote's code line in the Pronto box is answered with what it is,
    // and, when a model uses it, with the step that puts its numbers into
    // the decimal entries and converts them. False when the box holds no
    // code line, which is then converted as a Pronto code.
    bool answerCodeLine();
    // Codes pasted a line each are a list, which the batch window takes:
    // answered as such. False when the box holds one code or none.
    bool answerList();
    // The key of decimalStepKey_ into the decimal entries, converted.
    void putKeyIntoDecimalEntries();
    // The warning for the text's first doubt; short bursts read as 1 and a
    // once part read from come with what the text's timing gives.
    [[nodiscard]] QString layoutWarning(const std::vector<conversion::LayoutWarning> &doubts,
                                        conversion::TextView count) const;
    // When the warning shown gives the timing reading and that is another
    // key, the step that converts that key through the decimal entries.
    void offerTimingReading(const conversion::LayoutWarning &shown);
    // The Pronto box as far as a code could go, UTF-8, for the timing reading.
    [[nodiscard]] QByteArray wholeProntoText() const;
    // Ctrl+Return, Return and Ctrl+V as the keyboard drives the window.
    void setUpKeys();
    void pasteIntoProntoBox();
    // A copy's word, beside the code box it is about.
    void showCopyTip(QLineEdit *box, const QString &text);
    void clearForListKey();

    // A dropped file, or a dropped text of more than one line onto anything
    // but the Pronto box, goes to the batch window.
    [[nodiscard]] bool isListDrop(const QMimeData *data, const QObject *target) const;
    void dropList(const QMimeData *data);

    [[nodiscard]] conversion::Text prontoText() const;
    [[nodiscard]] conversion::Text boxText(int number) const;
    void setBoxText(int number, conversion::TextView text);

    // Each control by what it holds; its objectName is the one the window's
    // layout names it by (Label13, Label24, Text1, Combo1, Command1, Command2).
    QLabel *instruction_ = nullptr; // Label13
    QLabel *messageLine_ = nullptr; // Label24: a refusal or a warning, in one line
    QPlainTextEdit *prontoBox_ = nullptr; // Text1
    bool cutPasteSaid_ = false; // the message line says a paste's lines were cut
    std::array<QLineEdit *, 68> boxes_ {}; // Text2 ... Text67 by number
    QComboBox *variantChoice_ = nullptr; // Combo1
    QPushButton *convertProntoButton_ = nullptr; // Command1
    QPushButton *convertDecimalButton_ = nullptr; // Command2
    QPushButton *batchButton_ = nullptr;
    QPushButton *tidyButton_ = nullptr;
    QString tidyText_; // what the Tidy step writes into Text1
    QPushButton *decimalStepButton_ = nullptr; // for a code line
    QPushButton *timingStepButton_ = nullptr; // for the timing reading of a warning
    // The key that decimalStepButton_ or timingStepButton_ puts into the
    // decimal entries.
    std::optional<conversion::SircKey> decimalStepKey_;
    std::unique_ptr<Batch_form> batch_;
    QWidget *page_ = nullptr; // the fixed layout's page, and the key panel below it
    QScrollArea *pageScroll_ = nullptr; // the page, scrolling in a window too small for it
    Key_panel *keyPanel_ = nullptr;
    QPushButton *keyPanelButton_ = nullptr;
    QLabel *copyTip_ = nullptr;
    QTimer *copyTipTimer_ = nullptr;

    conversion::CodeParts codeParts_;
};

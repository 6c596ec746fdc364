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

#include "layout_check.h"
#include "pc_code.h"
#include "text.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Main_form : public QWidget
{
    Q_OBJECT

public:
    explicit Main_form(QWidget *parent = nullptr);

    [[nodiscard]] const conversion::CodeParts &codeParts() const { return codeParts_; }

private slots:
    void convertPronto(); // Command1
    void convertDecimal(); // Command2

private:
    enum class MessageKind { Refusal, Warning };

    void createInstruction();
    void createProntoArea();
    void createDecimalArea();
    void createSircsArea();
    void createPcCodeArea();
    void setTabOrderAndFocus();
    void fitFonts();
    void Load();

    QLineEdit *addBox(int number, QWidget *parent, QRect geometry, const QString &accessibleName);
    QLabel *addLabel(const QString &name, QWidget *parent, QRect geometry, const QString &caption);

    // Steps 7 on of the Pronto action: hex values and codes. False when the
    // conversion was refused.
    bool BuildPcCodes();
    void writeCodes();
    void refuse(const QString &reason);
    void showMessage(MessageKind kind, const QString &text);
    void clearMessage();
    void fitMessage();

    [[nodiscard]] conversion::Text prontoText() const;
    [[nodiscard]] conversion::Text boxText(int number) const;
    void setBoxText(int number, conversion::TextView text);

    QLabel *label13_ = nullptr;
    QLabel *label24_ = nullptr;
    QPlainTextEdit *text1_ = nullptr;
    std::array<QLineEdit *, 68> boxes_ {}; // Text2 ... Text67 by number
    QComboBox *combo1_ = nullptr;
    QPushButton *command1_ = nullptr;
    QPushButton *command2_ = nullptr;

    conversion::CodeParts codeParts_;
};

// The panel that opens below the main window's fixed layout: the key just
// converted in every notation other programs write it in (formats/
// notations.h), each line selectable, and copied whole with one click or
// Return; and a picture of its signal (signal_view.h), which can be saved.
#pragma once

#include "conversion/sirc_key.h"
#include "timing/signal_picture.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class Signal_view;

class Key_panel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLines = 13; // formats::notations::kLines

    explicit Key_panel(QWidget *parent = nullptr);

    // The key's notations; every line empty for none, or for a key whose
    // numbers its frame cannot carry, which sends no such values.
    void showKey(const std::optional<conversion::SircKey> &key);
    [[nodiscard]] const std::optional<conversion::SircKey> &key() const { return key_; }

    // The picture of the signal converted; an empty one shows nothing.
    void showSignal(timing::SignalPicture picture);
    [[nodiscard]] Signal_view *signalView() const { return signal_; }
    // The picture as SVG or PNG, by the name's suffix; the outcome is said
    // beside the button that asks for it.
    bool savePicture(const QString &path);
    void askToSavePicture();

    // Line k, whole, to the clipboard, said at the panel's foot.
    void copyLine(int line);
    [[nodiscard]] QLineEdit *line(int line) const { return lines_.at(std::size_t(line)); }
    // The lines as they are laid out, down the left column, then the right,
    // then the picture and its Save button.
    [[nodiscard]] QList<QWidget *> focusOrder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QLineEdit *, kLines> lines_ {};
    QLabel *copied_ = nullptr;
    Signal_view *signal_ = nullptr;
    QScrollArea *signalScroll_ = nullptr;
    QLabel *barDescription_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QLabel *saved_ = nullptr;
    std::optional<conversion::SircKey> key_;
};

// The batch window: a whole list of keys (a page of Pronto codes, a CSV of a
// device's keys, a Flipper Zero or LIRC file, sendir lines, a remote's own
// code lines) converted at once into a table, whose code lines for the
// chosen remote model are copied, or the keys saved in any format, in one
// step.
//
// Lists are read by the core's list reader, as the command-line converter
// reads them, in slices between which the event loop runs: a list of
// 100,000 keys fills the table while the window goes on answering.
#pragma once

#include "formats/outputs.h"
#include "lists/key_list.h"
#include "window/key_table_model.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class ControlRow;
class QFileDialog;
class QLabel;
class ListInput;
class StatusLine;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QScrollArea;
class QVBoxLayout;
class Signal_view;

class Batch_form : public QWidget
{
    Q_OBJECT

public:
    explicit Batch_form(QWidget *parent = nullptr);
    ~Batch_form() override;

    // The list of a file, converted at once; false when it cannot be read,
    // which the status line then says. A list in the table whose converted
    // keys are not saved or copied goes only once the user, asked, lets it
    // go: false when they keep it.
    bool openFile(const QString &path);
    // A list as text, put into the input area and converted at once; asked
    // first, as openFile asks.
    void convertText(const QString &list);

    // Also while a list given to convertText is still going into the input
    // area, which it does in slices before it is converted.
    [[nodiscard]] bool converting() const
    {
        return job_ != nullptr || convertWhenFilled_ || reading_.has_value();
    }
    // Closing the program throws away the list in the table: true when it
    // holds no converted key that is not saved or copied, or when the user,
    // asked, lets them go.
    [[nodiscard]] bool mayCloseWithTheProgram();
    [[nodiscard]] KeyTableModel *model() const { return model_; }
    // The picture of the signal of the row the cursor is on.
    [[nodiscard]] Signal_view *signalView() const { return signal_; }

signals:
    // A row chosen by double-click or Return: the key read again from the
    // list, for the main window to show step by step.
    void keyChosen(const lists::KeyEntry &entry);

public slots:
    void convert();
    void copyCodeLines();
    void copyNamedCodeLines();
    void chooseFileToOpen();
    void chooseFileToSave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Job;

    // Construction, from the top of the window down.
    void createControls();
    QPushButton *addButton(ControlRow *row, const char *name, const QString &caption,
                           const QString &tip, bool keepWithNext = false);
    void createIntro(QVBoxLayout *layout);
    void createInput(QVBoxLayout *layout);
    void createReadingRow(QVBoxLayout *layout);
    void createButtonRow(QVBoxLayout *layout);
    void createStatusRow(QVBoxLayout *layout);
    void createTable(QVBoxLayout *layout);
    void createPicture(QVBoxLayout *layout);
    void createShortcuts();
    void connectControls();
    void setTabOrderAndFocus();

    // The input area's text read into UTF-8, a slice at a time; then start.
    void readSlice();
    void start(QByteArray input, const QString &source);
    void showConverting();
    void convertSlice();
    void finish();
    void stop();
    // The file's list converted, whatever the table holds.
    bool readFile(const QString &path);
    // No list: an empty table, and nothing to read again.
    void forgetList();
    // Whether the list in the table may go: true when it holds no converted
    // key that is not saved or copied, or when the user, asked, lets them
    // go. Save opens the save dialog, and the list stays. title and choice
    // say what would take its place ("Save them first, or close and lose
    // them?"); letGo is the caption of the button that lets it go.
    [[nodiscard]] bool mayLetTheListGo(const QString &title, const QString &choice,
                                       const QString &letGo);
    void chooseRow(int row);
    // The whole note of a row, in the status line.
    void showRowNote(int row);
    // The row's signal as the list gives it: a Pronto text or a capture as
    // its timing reads, numbers as the frame the remote sends.
    void showRowPicture(int row);
    void save(const QString &path, const formats::Output &output);
    // The file the list in the table was read from, by whatever path.
    [[nodiscard]] bool isListsOwnFile(const QString &path) const;
    // Asks whether to save over the list's own file, saying what it would
    // lose.
    [[nodiscard]] bool mayReplaceListsOwnFile(const QString &path, const formats::Output &output,
                                              QWidget *parent);
    // " The 2 keys not converted are left out.", or empty when none is.
    [[nodiscard]] QString leftOut() const;
    // The From, literal and Bits choices as the list reader takes them.
    [[nodiscard]] lists::ReadOptions chosenOptions() const;
    // The key of a row, read again from the list as it was converted.
    [[nodiscard]] std::optional<lists::KeyEntry> readAgain(int row) const;
    // A line of the list as converted, by its number from 1; empty past its
    // end.
    [[nodiscard]] std::string_view lineOfList(std::size_t number) const;
    // tip: what the status line's tooltip holds in place of the text, for a
    // list too long for one line; empty for the text itself when it is cut.
    void showStatus(const QString &text, bool problem = false, const QString &tip = {});
    // Whether there are converted codes to copy now; if not, the status line
    // says why.
    [[nodiscard]] bool codesToCopy();
    void rememberFolder(const QString &path);
    [[nodiscard]] QString folder() const;

    ListInput *input_ = nullptr;
    QPushButton *openButton_ = nullptr;
    QPushButton *convertButton_ = nullptr;
    QComboBox *formatChoice_ = nullptr;
    QCheckBox *literalChoice_ = nullptr;
    QComboBox *bitsChoice_ = nullptr;
    QComboBox *modelChooser_ = nullptr;
    QPushButton *copyButton_ = nullptr;
    QPushButton *copyNamedButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    StatusLine *status_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QTableView *table_ = nullptr;
    KeyTableModel *model_ = nullptr;
    Signal_view *signal_ = nullptr;
    QScrollArea *signalScroll_ = nullptr;
    QScrollArea *pageScroll_ = nullptr; // the window's content

    // The list as converted: a chosen row is read again from it.
    QByteArray input_bytes_;
    // Where each line of it starts, found when first needed.
    mutable std::vector<std::uint32_t> lineStarts_;
    QString sourceName_; // the file's name, or empty for a pasted list
    QString openPath_; // the file converted last, read again by Convert when nothing is pasted
    lists::ReadOptions options_; // the choices the table was converted with
    const formats::Input *format_ = nullptr; // the format it was read as
    // Its converted keys are saved or copied, or there are none.
    bool listKept_ = true;
    std::unique_ptr<Job> job_;
    bool convertWhenFilled_ = false; // convertText's list, converted once it is in the box
    // The input area's text as read so far, before it is converted.
    struct Reading
    {
        QByteArray text;
        int block = 0; // the next line to read
        bool blank = true; // so far
    };
    std::optional<Reading> reading_;
    QTimer sliceTimer_;
};

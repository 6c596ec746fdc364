// The batch window: a whole list of keys (a page of Pronto codes, or a CSV of
// a device's keys) converted at once into a table, whose code lines for the
// chosen remote model are copied or saved in one step.
//
// Lists are read by the core's list reader, as the command-line converter
// reads them, in slices between which the event loop runs: a list of
// 100,000 keys fills the table while the window goes on answering.
#pragma once

#include "key_list.h"
#include "key_table_model.h"
#include "text_lines.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>

class QComboBox;
class QFileDialog;
class QLabel;
class StatusLine;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

class Batch_form : public QWidget
{
    Q_OBJECT

public:
    explicit Batch_form(QWidget *parent = nullptr);
    ~Batch_form() override;

    // The list of a file, converted at once; false when it cannot be read,
    // which the status line then says.
    bool openFile(const QString &path);
    // A list as text, put into the input area and converted at once.
    void convertText(const QString &list);

    [[nodiscard]] bool converting() const { return job_ != nullptr; }
    [[nodiscard]] KeyTableModel *model() const { return model_; }

signals:
    // A row chosen by double-click or Return: the key read again from its
    // line, for the main window to show step by step.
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
    // What a save writes: the chosen remote's code lines, those lines each
    // after its key's name and a tab, or every column of the table.
    enum class SaveChoice { CodeLines, NamedCodeLines, Table };

    void createControls();
    void start(QByteArray input, const QString &source);
    void convertSlice();
    void finish();
    void stop();
    void chooseRow(int row);
    // The whole note of a row, in the status line.
    void showRowNote(int row);
    void save(const QString &path, SaveChoice choice);
    // The count of the Bits choice, or nothing for the count each text's word
    // 4 gives.
    [[nodiscard]] std::optional<conversion::Text> chosenBits() const;
    void showStatus(const QString &text, bool problem = false);
    void rememberFolder(const QString &path);
    [[nodiscard]] QString folder() const;

    QPlainTextEdit *input_ = nullptr;
    QPushButton *openButton_ = nullptr;
    QPushButton *convertButton_ = nullptr;
    QComboBox *bitsChoice_ = nullptr;
    QComboBox *modelChooser_ = nullptr;
    QPushButton *copyButton_ = nullptr;
    QPushButton *copyNamedButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    StatusLine *status_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QTableView *table_ = nullptr;
    KeyTableModel *model_ = nullptr;

    // The list as converted: the rows point into it, and a chosen row is read
    // again from it.
    QByteArray input_bytes_;
    const formats::Input *format_ = nullptr; // the list's format, once told
    QString sourceName_; // the file's name, or empty for a pasted list
    QString openPath_; // the file converted last, read again by Convert when nothing is pasted
    std::optional<conversion::Text> bits_; // the Bits choice the table was converted with
    std::unique_ptr<Job> job_;
    QTimer sliceTimer_;
};

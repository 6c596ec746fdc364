#include "window/batch_form.h"

#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "conversion/text_lines.h"
#include "lists/key_summary.h"
#include "window/wording.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QSettings>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

using lists::KeyEntry;
using lists::KeyListReader;

namespace {

// One slice of a conversion runs this long at most before the event loop
// gets its turn, so typing, scrolling and the progress bar never wait for
// the list. A piece of input is split into lines in one go; small pieces
// keep the time checks close together. A slice reads no more than
// kSliceBytes either, so that on a fast machine too the table and the
// progress bar grow in steps rather than all at once; each slice costs the
// table an update, and smaller slices (512 KB) made a list of 100,000 keys
// take half as long again.
constexpr qint64 kSliceMilliseconds = 12;
constexpr qsizetype kPieceBytes = 16 * 1024;
constexpr qsizetype kSliceBytes = 2 * 1024 * 1024;
// Rows point into the list with 32-bit offsets; no list of keys comes near.
constexpr qint64 kMaxInputBytes = 1024 * 1024 * 1024;

QSettings Settings()
{
    return QSettings(QStringLiteral("Marvolt"), QStringLiteral("Marvolt"));
}

// The bit count control, as this window's captions and messages name it:
// worded here alone, so that the core's refusals, once they take a front
// end's own words, are given the same.
QString BitsControlName()
{
    return QCoreApplication::translate("Batch_form", "Bits");
}

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A format's title as a heading: a file type, an item of From.
QString Heading(std::string_view title)
{
    QString text = Utf8(title);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The input area, which keeps an undo history only while its text is small.
// The history of an edit holds the text it replaced, and while undo is on
// the box's document keeps every character it ever held: each paste of a
// list of 100,000 keys over the last one kept another 50 MB, never given
// back. An edit that a large text takes part in, before or after, is made
// with the history off. Even then the document keeps what an edit removes
// until it is emptied, so an edit that replaces or removes the whole of a
// large text empties the box first, or builds it again from what is left.
// A small list is edited, and undone, as in any box.
class ListInput : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Characters of the text before or after an edit from which it keeps no
    // history: about 1,300 Pronto lines.
    static constexpr qsizetype kUndoLimit = 256 * 1024;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool wasLarge = !keepHistoryFor(event->text().size());
        QPlainTextEdit::keyPressEvent(event);
        // Typing over, or deleting, most of a large text: what is left is
        // small enough to build again at once.
        if (wasLarge && document()->characterCount() < kUndoLimit) {
            const int position = textCursor().position();
            setPlainText(toPlainText());
            QTextCursor cursor = textCursor();
            cursor.setPosition(std::min(position, document()->characterCount() - 1));
            setTextCursor(cursor);
        }
        keepHistoryFor(0);
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (!keepHistoryFor(source->hasText() ? source->text().size() : 0)) {
            const QTextCursor cursor = textCursor();
            if (cursor.selectionStart() == 0
                && cursor.selectionEnd() >= document()->characterCount() - 1)
                clear();
        }
        QPlainTextEdit::insertFromMimeData(source);
        keepHistoryFor(0);
    }

private:
    // Whether the edit to come, bringing in so many characters, keeps its
    // history.
    bool keepHistoryFor(qsizetype incoming)
    {
        const bool small = document()->characterCount() + incoming < kUndoLimit;
        if (isUndoRedoEnabled() != small)
            setUndoRedoEnabled(small);
        return small;
    }
};

// Ctrl+C copies every selected cell, tab-separated, a line per row, as
// spreadsheets take them; Return on a row chooses it as a double-click does.
class KeyTableView : public QTableView
{
public:
    using QTableView::QTableView;

    std::function<void(int)> onChosen;

    void copySelection() const
    {
        const QItemSelectionModel *selection = selectionModel();
        if (!selection || !selection->hasSelection())
            return;
        int top = std::numeric_limits<int>::max(), bottom = -1;
        for (const QItemSelectionRange &range : selection->selection()) {
            top = std::min(top, range.top());
            bottom = std::max(bottom, range.bottom());
        }
        QString text;
        const int columns = model()->columnCount();
        for (int row = top; row <= bottom; ++row) {
            QString line;
            bool any = false;
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model()->index(row, column);
                if (!selection->isSelected(index) || isColumnHidden(column))
                    continue;
                if (any)
                    line += QLatin1Char('\t');
                line += index.data().toString().replace(QLatin1Char('\t'), QLatin1Char(' '));
                any = true;
            }
            if (any)
                text += line + QLatin1Char('\n');
        }
        QApplication::clipboard()->setText(text);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event == QKeySequence::Copy) {
            copySelection();
            event->accept();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && event->modifiers() == Qt::NoModifier && currentIndex().isValid() && onChosen) {
            onChosen(currentIndex().row());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

} // namespace

// The status line: one line high whatever it says, so that the table below
// never moves under the pointer. A text too long for the window is cut with
// an ellipsis, and its tooltip holds the whole of it.
class StatusLine : public QLabel
{
public:
    explicit StatusLine(QWidget *parent)
        : QLabel(parent)
    {
        setWordWrap(false);
        // Its width is the window's to give: a long text never widens the
        // window.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    // tip, when given, is the tooltip whether or not the text is cut: a
    // list that the line can only begin.
    void setFullText(QString text, QString tip = {})
    {
        // A line break would make a second line.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        full_ = std::move(text);
        tip_ = std::move(tip);
        setAccessibleName(full_);
        setAccessibleDescription(tip_);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fit();
    }

private:
    void fit()
    {
        const QString shown
            = fontMetrics().elidedText(full_, Qt::ElideRight, std::max(0, contentsRect().width()));
        if (shown != text())
            setText(shown);
        setToolTip(!tip_.isEmpty() ? tip_ : shown == full_ ? QString() : full_);
    }

    QString full_, tip_;
};

struct Batch_form::Job
{
    explicit Job(const lists::ReadOptions &options)
        : reader(options)
    { }

    QByteArray bytes; // shares the window's copy of the list
    qsizetype at = 0;
    conversion::LineSplitter splitter;
    KeyListReader reader;
    std::vector<KeyTableModel::Row> rows;
    QString source;
    QString notice; // what the reader said of the file as a whole
    // The first line the reader passed over with a warning, and how many
    // it passed over: a stray line beside keys that all converted is no
    // refusal.
    QString firstWarning;
    int warnings = 0;
};

Batch_form::Batch_form(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Batch_form"));
    setWindowTitle(tr("Marvolt: a list of keys"));
    resize(1180, 660);
    createControls();

    sliceTimer_.setSingleShot(true);
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &Batch_form::convertSlice);
}

Batch_form::~Batch_form() = default;

void Batch_form::createControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QLabel(
        tr("Paste a list of keys, or open a file of them: Pronto codes, a line each, with or "
           "without a name and a tab before each; an IR database CSV; a Flipper Zero .ir file; "
           "a lircd.conf; Global Cach\u00E9 sendir lines; Broadlink packets, Home Assistant's "
           "Broadlink codes or a SmartIR code file; or a remote's own code lines. The "
           "format is told from the first lines, or chosen under From."),
        this);
    intro->setObjectName(QStringLiteral("batchIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    input_ = new ListInput(this);
    input_->setObjectName(QStringLiteral("listInput"));
    input_->setAccessibleName(tr("List of keys"));
    input_->setPlaceholderText(tr("Paste the list here"));
    input_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Long lines scroll sideways rather than wrap: a line is a key. With no
    // wrapping the text's width never depends on the box's, so the two
    // scroll bars cannot keep showing and hiding each other.
    input_->setLineWrapMode(QPlainTextEdit::NoWrap);
    input_->setTabChangesFocus(true);
    layout->addWidget(input_, 2);
    // Files dropped onto the window, the input area included, are opened
    // (see eventFilter).
    setAcceptDrops(true);
    installEventFilter(this);
    input_->viewport()->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    const auto addButton
        = [this, buttons](const char *name, const QString &caption, const QString &tip) {
              auto *button = new QPushButton(caption, this);
              button->setObjectName(QString::fromLatin1(name));
              button->setToolTip(tip);
              buttons->addWidget(button);
              return button;
          };
    openButton_ = addButton("openButton", tr("Open…"), tr("Open a file of keys (Ctrl+O)"));
    convertButton_
        = addButton("convertButton", tr("Convert"), tr("Convert the list (Ctrl+Return)"));
    // How the list is read, on a row of its own below it; what is done
    // with the table, on the row below that.
    auto *reading = new QHBoxLayout;
    layout->addLayout(reading);
    // The format of the list, as the command-line converter's --from: told
    // from the file's first lines unless one is chosen.
    auto *formatLabel = new QLabel(tr("&From:"), this);
    reading->addWidget(formatLabel);
    formatChoice_ = new QComboBox(this);
    formatChoice_->setObjectName(QStringLiteral("formatChoice"));
    formatChoice_->setAccessibleName(tr("Format of the list"));
    formatChoice_->setToolTip(tr("The format the list is read as: told from its first lines, "
                                 "or the one chosen here"));
    formatChoice_->addItem(tr("Told from the file"));
    for (const formats::Input &input : formats::Inputs())
        formatChoice_->addItem(Heading(input.title), Utf8(input.name));
    formatLabel->setBuddy(formatChoice_);
    reading->addWidget(formatChoice_);
    reading->addSpacing(8);
    // As the command-line converter's --literal: each Pronto text read word
    // by word, as the main window reads it, rather than by its timing.
    literalChoice_ = new QCheckBox(tr("Read Pronto as the &main window does"), this);
    literalChoice_->setObjectName(QStringLiteral("literalChoice"));
    literalChoice_->setToolTip(
        tr("Read each Pronto code word by word, as the main window does (only 0018 and 0019 "
           "are 0 bursts), rather than by its timing"));
    reading->addWidget(literalChoice_);
    reading->addSpacing(8);
    // The count for Pronto texts whose word 4 names none, as the command-line
    // converter's --bits: for the main window's reading, since the timing
    // reading counts a frame's bits.
    auto *bitsLabel = new QLabel(tr("&%1:").arg(BitsControlName()), this);
    reading->addWidget(bitsLabel);
    bitsChoice_ = new QComboBox(this);
    bitsChoice_->setObjectName(QStringLiteral("bitsChoice"));
    bitsChoice_->setAccessibleName(BitsControlName());
    bitsChoice_->setToolTip(tr("When Pronto codes are read as the main window does: the bit "
                               "count of texts whose word 4 names none; a text whose word 4 "
                               "names a count keeps it"));
    bitsChoice_->addItem(tr("from word 4"));
    for (const char *count : {"12", "15", "20"})
        bitsChoice_->addItem(QString::fromLatin1(count), QString::fromLatin1(count));
    bitsLabel->setBuddy(bitsChoice_);
    reading->addWidget(bitsChoice_);
    bitsChoice_->setEnabled(false);
    bitsLabel->setEnabled(false);
    connect(literalChoice_, &QCheckBox::toggled, bitsChoice_, &QWidget::setEnabled);
    connect(literalChoice_, &QCheckBox::toggled, bitsLabel, &QWidget::setEnabled);
    reading->addStretch(1);
    buttons->addSpacing(16);
    auto *modelLabel = new QLabel(tr("&Remote:"), this);
    buttons->addWidget(modelLabel);
    modelChooser_ = new QComboBox(this);
    modelChooser_->setObjectName(QStringLiteral("modelChooser"));
    modelChooser_->setAccessibleName(tr("Remote model"));
    for (std::size_t model = 0; model < conversion::kRemoteModels.size(); ++model)
        modelChooser_->addItem(KeyTableModel::modelName(model));
    modelLabel->setBuddy(modelChooser_);
    buttons->addWidget(modelChooser_);
    copyButton_ = addButton("copyButton", tr("Copy codes"),
                            tr("Copy the chosen remote's codes, a line each (Ctrl+Shift+C)"));
    copyNamedButton_ = addButton(
        "copyNamedButton", tr("Copy names and codes"),
        tr("Copy each key's name and the chosen remote's code, tab-separated, a line each"));
    saveButton_ = addButton(
        "saveButton", tr("Save…"),
        tr("Save the keys: the chosen remote's code lines, the whole table, or a file for "
           "another device or program (Ctrl+S)"));
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto *statusRow = new QHBoxLayout;
    status_ = new StatusLine(this);
    status_->setObjectName(QStringLiteral("batchStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusRow->addWidget(status_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("batchProgress"));
    progress_->setAccessibleName(tr("Conversion progress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(200);
    progress_->hide();
    statusRow->addWidget(progress_);
    // As high as the progress bar, which shows beside it while a list
    // converts: the row keeps its height either way.
    status_->setFixedHeight(std::max(status_->sizeHint().height(), progress_->sizeHint().height()));
    layout->addLayout(statusRow);
    showStatus(tr("Ctrl+Return converts the list. Ctrl+Shift+C copies the chosen remote's codes; "
                  "Ctrl+S saves them. Double-click a key, or press Return on it, to see it step "
                  "by step in the main window."));

    model_ = new KeyTableModel(this);
    auto *table = new KeyTableView(this);
    table_ = table;
    table->setObjectName(QStringLiteral("keyTable"));
    table->setAccessibleName(tr("Converted keys"));
    table->setModel(model_);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    // Rows of one height: the view then lays out 100,000 of them without
    // measuring each.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(true);
    const QFontMetrics text = table->fontMetrics();
    header->resizeSection(KeyTableModel::Name, text.horizontalAdvance(QLatin1Char('M')) * 10);
    for (int column = KeyTableModel::Bits; column <= KeyTableModel::Function; ++column)
        header->resizeSection(
            column,
            text.horizontalAdvance(
                model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
                + 24);
    QFont bold = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    bold.setBold(true);
    const int codeWidth = QFontMetrics(bold).horizontalAdvance(QString(20, QLatin1Char('0'))) + 10;
    for (std::size_t model = 0; model < conversion::kRemoteModels.size(); ++model)
        header->resizeSection(KeyTableModel::FirstCode + int(model), codeWidth);
    table->onChosen = [this](int row) { chooseRow(row); };
    connect(table, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { chooseRow(index.row()); });
    // A reason is often longer than its cell: the status line gives the
    // whole of it for the row the cursor is on.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid() || converting())
                    return;
                showRowNote(current.row());
            });
    layout->addWidget(table, 5);

    connect(openButton_, &QPushButton::clicked, this, &Batch_form::chooseFileToOpen);
    connect(convertButton_, &QPushButton::clicked, this, &Batch_form::convert);
    connect(copyButton_, &QPushButton::clicked, this, &Batch_form::copyCodeLines);
    connect(copyNamedButton_, &QPushButton::clicked, this, &Batch_form::copyNamedCodeLines);
    connect(saveButton_, &QPushButton::clicked, this, &Batch_form::chooseFileToSave);

    const auto addShortcut = [this](const QList<QKeySequence> &keys, void (Batch_form::*slot)()) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                &Batch_form::convert);
    addShortcut({QKeySequence::Open}, &Batch_form::chooseFileToOpen);
    addShortcut({QKeySequence::Save}, &Batch_form::chooseFileToSave);
    addShortcut({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, &Batch_form::copyCodeLines);
    // Escape closes the window, as it does a dialog; the list stays, for the
    // next time it opens.
    auto *closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    const int remembered = Settings().value(QStringLiteral("batch/model"), 0).toInt();
    if (remembered >= 0 && remembered < modelChooser_->count())
        modelChooser_->setCurrentIndex(remembered);
    model_->setChosenModel(std::size_t(modelChooser_->currentIndex()));
    connect(modelChooser_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        model_->setChosenModel(std::size_t(index));
        Settings().setValue(QStringLiteral("batch/model"), index);
    });

    // A new count, format or reading converts the list in the table again:
    // the rows refused for want of one are then read with it.
    const auto convertAgain = [this] {
        if (converting() || model_->rowCount() > 0 || !input_bytes_.isEmpty())
            start(input_bytes_, sourceName_);
    };
    connect(bitsChoice_, &QComboBox::currentIndexChanged, this, convertAgain);
    connect(formatChoice_, &QComboBox::currentIndexChanged, this, convertAgain);
    connect(literalChoice_, &QCheckBox::toggled, this, convertAgain);

    setTabOrder(input_, formatChoice_);
    setTabOrder(formatChoice_, literalChoice_);
    setTabOrder(literalChoice_, bitsChoice_);
    setTabOrder(bitsChoice_, openButton_);
    setTabOrder(openButton_, convertButton_);
    setTabOrder(convertButton_, modelChooser_);
    setTabOrder(modelChooser_, copyButton_);
    setTabOrder(copyButton_, copyNamedButton_);
    setTabOrder(copyNamedButton_, saveButton_);
    setTabOrder(saveButton_, table_);
    input_->setFocus(Qt::OtherFocusReason);
}

void Batch_form::convert()
{
    // Line by line into UTF-8, without the whole text as one string first:
    // a pasted list of 100,000 keys is 40 MB as one.
    QByteArray text;
    text.reserve(qsizetype(input_->document()->characterCount()) + 1);
    bool blank = true;
    for (QTextBlock line = input_->document()->begin(); line.isValid(); line = line.next()) {
        const QByteArray bytes = line.text().toUtf8();
        blank = blank && bytes.trimmed().isEmpty();
        text += bytes;
        text += '\n';
    }
    if (!blank) {
        openPath_.clear();
        input_->setPlaceholderText(tr("Paste the list here"));
        start(std::move(text), QString());
        return;
    }
    // Nothing pasted: the file opened last is read again, as it now is.
    if (!openPath_.isEmpty()) {
        openFile(openPath_);
        return;
    }
    // An input emptied and converted is an empty list: the table of the
    // list before goes, so that nothing of it is copied or saved as if it
    // were the list now.
    forgetList();
    showStatus(tr("Paste a list of keys first, or open a file of them (Ctrl+O)."), true);
}

void Batch_form::forgetList()
{
    stop();
    model_->clear();
    input_bytes_.clear();
    lineStarts_.clear();
    sourceName_.clear();
    format_ = nullptr;
    listKept_ = true;
    table_->setColumnHidden(KeyTableModel::Origin, true);
}

void Batch_form::convertText(const QString &list)
{
    input_->setPlainText(list);
    convert();
}

bool Batch_form::openFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showStatus(tr("%1 cannot be opened: %2.").arg(name, file.errorString()), true);
        return false;
    }
    if (file.size() > kMaxInputBytes) {
        showStatus(tr("%1 is larger than 1 GB: that is no list of keys.").arg(name), true);
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showStatus(tr("%1 cannot be read: %2.").arg(name, file.errorString()), true);
        return false;
    }
    rememberFolder(path);
    openPath_ = path;
    // The file is converted as its bytes are, as the command-line converter
    // reads it, rather than through the input area; that stays free for a
    // list of the user's own.
    input_->clear();
    input_->setPlaceholderText(
        tr("%1 is open: its keys are in the table below, and Convert reads it again. Paste a "
           "list here to convert that instead.")
            .arg(name));
    start(std::move(bytes), name);
    return true;
}

void Batch_form::start(QByteArray input, const QString &source)
{
    stop();
    model_->clear();
    if (input.size() > kMaxInputBytes) {
        showStatus(tr("The list is larger than 1 GB: that is no list of keys."), true);
        return;
    }
    // A last line with its line end, so that every line lies whole in the
    // list and a row can point at it.
    if (!input.isEmpty() && !input.endsWith('\n'))
        input.append('\n');
    input_bytes_ = std::move(input);
    lineStarts_.clear();
    sourceName_ = source;
    listKept_ = false;
    // Room for a row a line, so the table does not grow by copies.
    model_->reserve(std::size_t(input_bytes_.count('\n')));

    options_ = chosenOptions();
    format_ = nullptr;
    job_ = std::make_unique<Job>(options_);
    job_->bytes = input_bytes_;
    job_->source = source;
    job_->reader.StartFile(source.toStdString());
    progress_->setValue(0);
    progress_->show();
    showStatus(tr("Converting…"));
    convertSlice();
}

void Batch_form::convertSlice()
{
    if (!job_)
        return;
    Job &job = *job_;
    QElapsedTimer slice;
    slice.start();
    const char *base = job.bytes.constData();
    const qsizetype size = job.bytes.size();
    const auto onKey = [&job](const KeyEntry &entry) {
        KeyTableModel::Row row;
        lists::Summarize(entry, row.key);
        job.rows.push_back(std::move(row));
    };
    const auto onNotice = [&job](const lists::FileNotice &notice) {
        if (notice.kind != lists::FileNotice::Kind::Warning)
            job.notice = Utf8(notice.text);
        else if (job.warnings++ == 0)
            job.firstWarning = tr("line %1: %2").arg(notice.line).arg(Utf8(notice.text));
    };
    // A file said to be no list has nothing more worth reading.
    const auto onLine = [&job, &onKey, &onNotice](std::string_view line, bool tooLong) {
        if (!job.reader.skipped())
            job.reader.Read(line, tooLong, job.splitter.lineStart(), onKey, onNotice);
    };
    const qsizetype sliceEnd = std::min(size, job.at + kSliceBytes);
    while (job.at < sliceEnd && slice.elapsed() < kSliceMilliseconds && !job.reader.skipped()) {
        // Pieces end at a line end, so no line is split between two.
        qsizetype end = std::min(size, job.at + kPieceBytes);
        if (end < size) {
            const void *lineEnd = std::memchr(base + end - 1, '\n', std::size_t(size - end + 1));
            end = lineEnd ? static_cast<const char *>(lineEnd) - base + 1 : size;
        }
        job.splitter.Feed(std::string_view(base + job.at, std::size_t(end - job.at)), onLine);
        job.at = end;
    }
    const bool done = job.at >= size || job.reader.skipped();
    if (done) {
        job.splitter.Finish(onLine);
        job.reader.Finish(onKey, onNotice);
    }
    format_ = job.reader.format();
    model_->append(job.rows);
    table_->setColumnHidden(KeyTableModel::Origin, !model_->originsDiffer());
    if (done) {
        finish();
        return;
    }
    progress_->setValue(int(1000 * double(job.at) / double(size)));
    showStatus(tr("Converting… %1 keys so far").arg(QLocale().toString(model_->rowCount())));
    sliceTimer_.start();
}

void Batch_form::finish()
{
    const QLocale locale;
    const int keys = model_->rowCount();
    const QString from = job_->source.isEmpty() ? QString() : tr(" from %1").arg(job_->source);
    const QString notice = job_->notice;
    QString warning = job_->firstWarning;
    if (job_->warnings == 2)
        warning = tr("%1 (and 1 more line passed over)").arg(warning);
    else if (job_->warnings > 2)
        warning = tr("%1 (and %2 more lines passed over)").arg(warning).arg(job_->warnings - 1);
    job_.reset();
    progress_->hide();
    // The reader's word on the file as a whole (not text, or no list it
    // reads) follows its name.
    const QString aboutFile = notice.isEmpty() ? QString()
        : sourceName_.isEmpty()                ? wording::AsSentence(notice)
                                : tr("%1: %2").arg(sourceName_, wording::EndedAsSentence(notice));
    if (keys == 0) {
        if (!aboutFile.isEmpty())
            showStatus(aboutFile, true);
        else
            showStatus(tr("No keys%1: every line is blank or a comment.").arg(from), true);
        return;
    }
    // The format first, told or chosen: a list read as another than the
    // user thinks shows at once why its rows are red.
    QString text;
    if (format_)
        text = (options_.from ? tr("Read as %1, as chosen under From: ") : tr("Read as %1: "))
                   .arg(Utf8(format_->title));
    text += (keys == 1 ? tr("%1 key%2, %3 converted") : tr("%1 keys%2, %3 converted"))
                .arg(locale.toString(keys), from, locale.toString(model_->convertedCount()));
    if (model_->checkCount() > 0)
        text += tr(", %1 of them to check").arg(locale.toString(model_->checkCount()));
    if (model_->refusedCount() > 0)
        text
            += tr("; %1 not converted, marked in red").arg(locale.toString(model_->refusedCount()));
    text += QLatin1Char('.');
    if (options_.literal)
        text += tr(" Pronto codes are read as the main window reads them.");
    if (options_.literal && options_.bits)
        text += tr(" %1 gives %2 bits to the texts whose word 4 names none.")
                    .arg(BitsControlName(), QString::fromStdU32String(*options_.bits));
    if (!aboutFile.isEmpty())
        text += QLatin1Char(' ') + aboutFile;
    if (!warning.isEmpty())
        text += QLatin1Char(' ')
            + (sourceName_.isEmpty()
                   ? wording::AsSentence(warning)
                   : tr("%1: %2").arg(sourceName_, wording::EndedAsSentence(warning)));
    showStatus(text, model_->refusedCount() > 0 || !aboutFile.isEmpty());
    table_->resizeColumnToContents(KeyTableModel::Name);
    if (model_->originsDiffer())
        table_->resizeColumnToContents(KeyTableModel::Origin);
}

void Batch_form::stop()
{
    sliceTimer_.stop();
    job_.reset();
    progress_->hide();
}

void Batch_form::chooseRow(int row)
{
    if (converting() || row < 0 || row >= model_->rowCount())
        return;
    const lists::KeySummary &chosen = model_->row(row).key;
    // The key is read again from the list, with every step of its
    // conversion, which the table does not keep. A Pronto text goes to the
    // main window whatever became of it, since that window reads it in its
    // own way; a key of numbers or durations only when it gave numbers.
    const std::optional<KeyEntry> entry = readAgain(row);
    const bool showable = entry
        && (entry->listed.kind == formats::ListedKey::Kind::Pronto
            || (entry->converted()
                && (entry->listed.kind == formats::ListedKey::Kind::Numbers || entry->key)));
    if (!showable) {
        showStatus(tr("Line %1 gives no key to show in the main window: %2")
                       .arg(chosen.line)
                       .arg(wording::EndedAsSentence(Utf8(chosen.note))),
                   true);
        return;
    }
    emit keyChosen(*entry);
}

std::optional<KeyEntry> Batch_form::readAgain(int row) const
{
    const lists::KeySummary &chosen = model_->row(row).key;
    // In a format of a key a line, the key's line alone, read as that
    // format: the last row of a long list comes at once. Taken only when it
    // gives the row as the table has it; a line cut for its length is not
    // there whole.
    const bool keyALine = format_
        && (format_->format == formats::InputFormat::Pronto
            || format_->format == formats::InputFormat::Sendir
            || format_->format == formats::InputFormat::Broadlink
            || format_->format == formats::InputFormat::Codes);
    if (keyALine && lineOfList(chosen.line).size() <= conversion::kMaxLineBytes) {
        lists::ReadOptions options = options_;
        options.from = format_;
        KeyListReader reader(options);
        reader.StartFile();
        std::optional<KeyEntry> found;
        const auto onKey = [&found](const KeyEntry &entry) {
            if (!found)
                found = entry;
        };
        const auto onNotice = [](const lists::FileNotice &) {};
        reader.Read(lineOfList(chosen.line), false, 0, onKey, onNotice);
        reader.Finish(onKey, onNotice);
        if (found) {
            found->line = chosen.line;
            found->listed.line = chosen.line;
            if (found->listed.name.empty())
                found->name = chosen.name;
            lists::KeySummary again;
            lists::Summarize(*found, again);
            if (again.name == chosen.name && again.note == chosen.note
                && again.status == chosen.status && again.kind == chosen.kind
                && again.codeStart == chosen.codeStart)
                return found;
        }
    }

    // Through the same reader, with the same choices, from the first line:
    // a key of a Flipper or LIRC file is read with the lines before it, and
    // the format is told as it was. Stopped at the key.
    KeyListReader reader(options_);
    reader.StartFile();
    conversion::LineSplitter splitter;
    std::optional<KeyEntry> found;
    int keys = 0;
    const auto onKey = [&](const KeyEntry &entry) {
        if (keys++ == row)
            found = entry;
    };
    const auto onNotice = [](const lists::FileNotice &) {};
    const auto onLine = [&](std::string_view line, bool tooLong) {
        if (!found && !reader.skipped())
            reader.Read(line, tooLong, splitter.lineStart(), onKey, onNotice);
    };
    const char *base = input_bytes_.constData();
    const qsizetype size = input_bytes_.size();
    for (qsizetype at = 0; at < size && !found && !reader.skipped();) {
        qsizetype end = std::min(size, at + kPieceBytes);
        if (end < size) {
            const void *lineEnd = std::memchr(base + end - 1, '\n', std::size_t(size - end + 1));
            end = lineEnd ? static_cast<const char *>(lineEnd) - base + 1 : size;
        }
        splitter.Feed(std::string_view(base + at, std::size_t(end - at)), onLine);
        at = end;
    }
    if (!found) {
        splitter.Finish(onLine);
        reader.Finish(onKey, onNotice);
    }
    return found;
}

lists::ReadOptions Batch_form::chosenOptions() const
{
    lists::ReadOptions options;
    options.frontEnd = conversion::FrontEnd::BatchWindow;
    const QByteArray format = formatChoice_->currentData().toString().toLatin1();
    options.from = format.isEmpty()
        ? nullptr
        : formats::InputNamed(std::string_view(format.constData(), std::size_t(format.size())));
    options.literal = literalChoice_->isChecked();
    const QString count = bitsChoice_->currentData().toString();
    if (options.literal && !count.isEmpty())
        options.bits = count.toStdU32String();
    return options;
}

std::string_view Batch_form::lineOfList(std::size_t number) const
{
    if (lineStarts_.empty()) {
        const char *base = input_bytes_.constData();
        const char *end = base + input_bytes_.size();
        for (const char *at = base; at < end;) {
            lineStarts_.push_back(std::uint32_t(at - base));
            const void *lineEnd = std::memchr(at, '\n', std::size_t(end - at));
            at = lineEnd ? static_cast<const char *>(lineEnd) + 1 : end;
        }
        lineStarts_.push_back(std::uint32_t(input_bytes_.size()));
    }
    if (number == 0 || number + 1 > lineStarts_.size())
        return {};
    std::string_view line(input_bytes_.constData() + lineStarts_[number - 1],
                          lineStarts_[number] - lineStarts_[number - 1]);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

void Batch_form::showRowNote(int row)
{
    const QString note = model_->cellText(row, KeyTableModel::Note);
    if (note.isEmpty())
        return;
    const lists::KeySummary &key = model_->row(row).key;
    // A key without a name is named by its line number: the line is said once.
    const QString name = model_->cellText(row, KeyTableModel::Name);
    QString text = name == QString::number(key.line)
        ? tr("Line %1: %2").arg(key.line).arg(note)
        : tr("Line %1, %2: %3").arg(key.line).arg(name, note);
    // Read as the main window reads it, a name set off by a space rather
    // than a tab is read as the code's first words; the core says how to set
    // it off.
    if (options_.literal && key.kind == formats::ListedKey::Kind::Pronto && format_
        && format_->format == formats::InputFormat::Pronto) {
        const std::string_view line = lineOfList(key.line);
        const std::string_view afterName = line.substr(std::min(line.size(), line.find('\t') + 1));
        const conversion::Text hint
            = conversion::NameSetOffByTabHint(Utf8(afterName).toStdU32String());
        if (!hint.empty())
            text += QLatin1Char(' ') + QString::fromStdU32String(hint);
    }
    showStatus(text, !key.converted());
}

bool Batch_form::codesToCopy()
{
    if (converting()) {
        showStatus(tr("The list is still being converted: copy when it is done."), true);
        return false;
    }
    if (model_->convertedCount() == 0) {
        showStatus(tr("No key is converted: there are no codes to copy."), true);
        return false;
    }
    return true;
}

QString Batch_form::leftOut() const
{
    const int refused = model_->refusedCount();
    if (refused == 0)
        return {};
    return QLatin1Char(' ')
        + (refused == 1
               ? tr("The key not converted is left out.")
               : tr("The %1 keys not converted are left out.").arg(QLocale().toString(refused)));
}

void Batch_form::copyCodeLines()
{
    if (!codesToCopy())
        return;
    QApplication::clipboard()->setText(QString::fromLatin1(model_->codeLines()));
    listKept_ = true;
    const int copied = model_->convertedCount();
    showStatus((copied == 1 ? tr("Copied %1 %2 code: paste it into the remote's text file.")
                            : tr("Copied %1 %2 codes, a line each: paste them into the remote's "
                                 "text file."))
                   .arg(QLocale().toString(copied), KeyTableModel::modelName(model_->chosenModel()))
               + leftOut());
}

void Batch_form::copyNamedCodeLines()
{
    if (!codesToCopy())
        return;
    QApplication::clipboard()->setText(QString::fromUtf8(model_->namedCodeLines()));
    listKept_ = true;
    const QLocale locale;
    const QString text = (model_->convertedCount() == 1
                              ? tr("Copied %1 %2 code, after its key's name and a tab.")
                              : tr("Copied %1 %2 codes, each after its key's name and a tab."))
                             .arg(locale.toString(model_->convertedCount()),
                                  KeyTableModel::modelName(model_->chosenModel()));
    showStatus(text + leftOut());
}

void Batch_form::chooseFileToOpen()
{
    auto *dialog = new QFileDialog(this, tr("Open a list of keys"), folder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Every format's files, each format's own, and any file: the format is
    // told from the lines, whatever the name.
    QStringList patterns, filters;
    for (const formats::Input &input : formats::Inputs()) {
        const QString own = Utf8(input.patterns);
        filters << tr("%1 (%2)").arg(Heading(input.title), own);
        for (const QString &pattern : own.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!patterns.contains(pattern))
                patterns << pattern;
    }
    filters.prepend(tr("Lists of keys (%1)").arg(patterns.join(QLatin1Char(' '))));
    filters << tr("All files (*)");
    dialog->setNameFilters(filters);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &path) { openFile(path); });
    dialog->open();
}

namespace {

// The output a save offers first: the one chosen last, or code lines.
const formats::Output &RememberedOutput()
{
    const QByteArray name = Settings().value(QStringLiteral("batch/output")).toString().toLatin1();
    const formats::Output *output
        = formats::OutputNamed(std::string_view(name.data(), name.size()));
    return output ? *output : formats::Outputs().front();
}

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The output a file of that name is to hold: the one chosen in the dialog,
// unless the name ends in the suffix of another output and of no other, as
// a name typed as tv.ir with the CSV type chosen is to hold a Flipper
// file. A suffix that several outputs share (.txt, .tsv) leaves the choice
// as it is.
const formats::Output &OutputForName(const QString &path, const formats::Output &chosen)
{
    const QString name = QFileInfo(path).fileName();
    const auto endsIn = [&name](const formats::Output &output) {
        return name.endsWith(QLatin1Char('.') + Latin1(output.suffix), Qt::CaseInsensitive);
    };
    if (endsIn(chosen))
        return chosen;
    const formats::Output *owner = nullptr;
    int owners = 0;
    for (const formats::Output &output : formats::Outputs()) {
        if (endsIn(output)) {
            owner = &output;
            ++owners;
        }
    }
    return owners == 1 ? *owner : chosen;
}

// The save dialog, which settles what the file chosen is to hold before it
// closes, so that a question answered No leaves the user in the dialog.
// (A desktop's own dialog, which does not come here, is settled once it
// has closed.)
class SaveDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // For the path chosen: false keeps the dialog open. Sets asked when it
    // has asked whether to replace the file, which the dialog then does
    // not ask again.
    std::function<bool(const QString &path, bool &asked)> settle;
    bool settled = false;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!settle || files.isEmpty() || QFileInfo(files.front()).isDir()) {
            QFileDialog::accept();
            return;
        }
        bool asked = false;
        if (!settle(files.front(), asked))
            return;
        settled = true;
        if (asked)
            setOption(QFileDialog::DontConfirmOverwrite);
        QFileDialog::accept();
    }
};

} // namespace

bool Batch_form::isListsOwnFile(const QString &path) const
{
    if (openPath_.isEmpty() || sourceName_.isEmpty() || !QFileInfo::exists(path))
        return false;
    return QFileInfo(path).canonicalFilePath() == QFileInfo(openPath_).canonicalFilePath();
}

bool Batch_form::mayReplaceListsOwnFile(const QString &path, const formats::Output &output,
                                        QWidget *parent)
{
    // What the file keeps, saved over: the table has every key; any other
    // output the converted keys only.
    const QLocale locale;
    const QString name = QFileInfo(path).fileName();
    const int lost = output.writtenByFrontEnd ? 0 : model_->refusedCount();
    QString text = tr("%1 is the file this list was read from.").arg(name) + QLatin1Char(' ');
    if (lost > 0)
        text += (lost == 1 ? tr("Saved over, it would hold the %1 converted keys alone: its key "
                                "not converted would be lost.")
                           : tr("Saved over, it would hold the %1 converted keys alone: its %2 "
                                "keys not converted would be lost."))
                    .arg(locale.toString(model_->convertedCount()), locale.toString(lost));
    else
        text += tr("Saved over, it would hold its keys as written here, and lose whatever "
                   "else it holds, such as its comments.");
    QMessageBox question(QMessageBox::Warning, tr("Replace the list's own file?"), text,
                         QMessageBox::Yes | QMessageBox::No, parent);
    question.setInformativeText(
        tr("Replace %1? To keep it as it is, save under another name.").arg(name));
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

void Batch_form::chooseFileToSave()
{
    if (converting()) {
        showStatus(tr("The list is still being converted: save when it is done."), true);
        return;
    }
    if (model_->rowCount() == 0) {
        showStatus(tr("Convert a list first: there is nothing to save yet."), true);
        return;
    }
    const QString model = KeyTableModel::modelName(model_->chosenModel());
    // tv.lircd.conf is the list of tv, as tv.ir is.
    QString base = tr("codes");
    if (!sourceName_.isEmpty()) {
        static const QString kLircSuffix = QStringLiteral(".lircd.conf");
        base = sourceName_.endsWith(kLircSuffix, Qt::CaseInsensitive)
            ? sourceName_.chopped(kLircSuffix.size())
            : QFileInfo(sourceName_).completeBaseName();
    }
    const QDir folder(this->folder());
    // Each output suggests a name of its own: only an output of one model's
    // code lines has the model in its name, since the others hold every
    // model's codes or none. The file the list was read from is never
    // suggested: saved over, it would lose every key not converted.
    struct Choice
    {
        const formats::Output *output;
        QString filter, stem, suffix;
        [[nodiscard]] QString name() const { return stem + QLatin1Char('.') + suffix; }
    };
    QList<Choice> choices;
    for (const formats::Output &output : formats::Outputs()) {
        const QString suffix = Latin1(output.suffix);
        QString title = QString::fromUtf8(output.title.data(), qsizetype(output.title.size()));
        if (output.codeLines)
            title = title.arg(model);
        Choice choice {&output, QStringLiteral("%1 (*.%2)").arg(title, suffix),
                       output.codeLines ? QStringLiteral("%1-%2").arg(base, model) : base, suffix};
        if (isListsOwnFile(folder.filePath(choice.name())))
            choice.stem += tr("-converted");
        choices.append(choice);
    }
    const formats::Output &remembered = RememberedOutput();
    const auto first = std::find_if(choices.begin(), choices.end(), [&remembered](const Choice &c) {
        return c.output == &remembered;
    });
    QStringList filters;
    for (const Choice &choice : choices)
        filters << choice.filter;

    auto *dialog = new SaveDialog(this, tr("Save the codes"), folder.path());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(first->filter);
    dialog->setDefaultSuffix(first->suffix);
    dialog->selectFile(first->name());
    // Another choice brings its own suggested name, unless the user has typed
    // a name of their own.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, choices](const QString &filter) {
        const auto chosen = std::find_if(choices.begin(), choices.end(),
                                         [&filter](const Choice &c) { return c.filter == filter; });
        if (chosen == choices.end())
            return;
        dialog->setDefaultSuffix(chosen->suffix);
        const QStringList selected = dialog->selectedFiles();
        const QString typed
            = selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName();
        // The dialog may have put its default suffix on a suggested name.
        const bool suggested = typed.isEmpty()
            || std::any_of(choices.begin(), choices.end(), [&typed](const Choice &c) {
                                   return typed == c.stem || typed.startsWith(c.stem + '.');
                               });
        if (suggested)
            dialog->selectFile(chosen->name());
    });
    // What the file is to hold: the choice, or what its typed suffix names;
    // and, for the list's own file, whether to replace it. The dialog itself
    // asks before it lets any other existing file be chosen.
    auto output = std::make_shared<const formats::Output *>(&formats::Outputs().front());
    dialog->settle = [this, dialog, choices, output](const QString &path, bool &asked) {
        const auto chosen = std::find_if(choices.begin(), choices.end(), [dialog](const Choice &c) {
            return c.filter == dialog->selectedNameFilter();
        });
        *output = &OutputForName(
            path, chosen == choices.end() ? formats::Outputs().front() : *chosen->output);
        asked = isListsOwnFile(path);
        return !asked || mayReplaceListsOwnFile(path, **output, dialog);
    };
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog, output](const QString &path) {
        bool asked = false;
        if (!dialog->settled && !dialog->settle(path, asked)) {
            showStatus(tr("Not saved: %1 is as it was.").arg(QFileInfo(path).fileName()));
            return;
        }
        save(path, **output);
    });
    dialog->open();
}

void Batch_form::save(const QString &path, const formats::Output &output)
{
    rememberFolder(path);
    Settings().setValue(QStringLiteral("batch/output"), Latin1(output.name));
    const QString name = QFileInfo(path).fileName();
    const bool wholeTable = output.writtenByFrontEnd;
    QByteArray bytes;
    std::vector<std::string> changes;
    if (wholeTable) {
        bytes = model_->headerLine();
        for (int row = 0; row < model_->rowCount(); ++row)
            model_->appendTableLine(row, bytes);
    } else {
        if (model_->convertedCount() == 0) {
            showStatus(tr("No key is converted: there are no keys to save."), true);
            return;
        }
        formats::WriteResult written
            = formats::WriteKeys(output, model_->namedKeys(), {model_->chosenModel(), {}});
        bytes = QByteArray::fromStdString(written.text);
        changes = std::move(written.changes);
    }
    // Written to a new file beside it and put in its place only when whole:
    // a full disk or a closed program leaves the old file as it was.
    // Unbuffered, because a buffered write that the disk cuts short is lost
    // without an error, and the cut file would replace the old one.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qsizetype at = 0; written && at < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + at, bytes.size() - at);
        written = count > 0;
        at += written ? qsizetype(count) : 0;
    }
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        showStatus(tr("Not saved: %1 could not be written (%2). Any file of that name is as it "
                      "was.")
                       .arg(name, reason),
                   true);
        return;
    }
    listKept_ = true;
    const QLocale locale;
    const int keys = wholeTable ? model_->rowCount() : model_->convertedCount();
    const QString model = KeyTableModel::modelName(model_->chosenModel());
    QString text;
    switch (output.format) {
    case formats::OutputFormat::Table:
        text = (keys == 1 ? tr("Saved the table of %1 key to %2.")
                          : tr("Saved the table of %1 keys to %2."))
                   .arg(locale.toString(keys), name);
        break;
    case formats::OutputFormat::NamesAndCodes:
        text = (keys == 1 ? tr("Saved %1 %2 code line, after its key's name, to %3.")
                          : tr("Saved %1 %2 code lines, each after its key's name, to %3."))
                   .arg(locale.toString(keys), model, name);
        break;
    case formats::OutputFormat::Codes:
        text
            = (keys == 1 ? tr("Saved %1 %2 code line to %3.") : tr("Saved %1 %2 code lines to %3."))
                  .arg(locale.toString(keys), model, name);
        break;
    default:
        text = (keys == 1 ? tr("Saved %1 key to %2 (%3).") : tr("Saved %1 keys to %2 (%3)."))
                   .arg(locale.toString(keys), name,
                        QString::fromUtf8(output.title.data(), qsizetype(output.title.size())));
        break;
    }
    if (!wholeTable)
        text += leftOut();
    // What the writer changed to fit the format, said once: the line gives
    // as many as it holds, and its tooltip every one, a line each.
    QString tip;
    if (!changes.empty()) {
        QStringList each;
        for (const std::string &change : changes)
            each << QString::fromStdString(change);
        tip = text + QLatin1Char('\n') + each.join(QLatin1Char('\n'));
        text += QLatin1Char(' ')
            + (each.size() == 1 ? tr("Changed to fit the format: %1").arg(each.front())
                                : tr("%1 changes to fit the format: %2")
                                      .arg(locale.toString(qsizetype(each.size())),
                                           each.join(QLatin1Char(' '))));
    }
    showStatus(text, false, tip);
}

void Batch_form::showStatus(const QString &text, bool problem, const QString &tip)
{
    status_->setFullText(text, tip);
    status_->setProperty("problem", problem);
    // Red that reads on the desktop's own background, light or dark.
    QPalette palette = QApplication::palette(status_);
    if (problem) {
        const bool dark = palette.color(QPalette::Window).lightness() < 128;
        palette.setColor(QPalette::WindowText,
                         dark ? QColor(0xff, 0x8a, 0x80) : QColor(0xb0, 0x1c, 0x28));
    }
    status_->setPalette(palette);
}

void Batch_form::rememberFolder(const QString &path)
{
    Settings().setValue(QStringLiteral("batch/folder"), QFileInfo(path).absolutePath());
}

QString Batch_form::folder() const
{
    const QString remembered = Settings().value(QStringLiteral("batch/folder")).toString();
    return !remembered.isEmpty() && QDir(remembered).exists() ? remembered : QDir::homePath();
}

bool Batch_form::mayCloseWithTheProgram()
{
    const int keys = listKept_ ? 0 : model_->convertedCount();
    if (keys == 0)
        return true;
    show();
    raise();
    activateWindow();
    QMessageBox question(
        QMessageBox::Warning, tr("Close Marvolt?"),
        keys == 1 ? tr("The list of keys holds a converted key that is not saved or copied.")
                  : tr("The list of keys holds %1 converted keys that are not saved or copied.")
                        .arg(QLocale().toString(keys)),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setInformativeText(tr("Save them first, or close and lose them?"));
    question.button(QMessageBox::Discard)->setText(tr("Close and lose them"));
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        chooseFileToSave();
        return false;
    default:
        return false;
    }
}

void Batch_form::showEvent(QShowEvent *event)
{
    // Each time it opens, ready for a paste.
    input_->setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void Batch_form::closeEvent(QCloseEvent *event)
{
    if (converting()) {
        stop();
        showStatus(tr("Stopped when the window was closed: %1 keys are in the table. Convert "
                      "to start again.")
                       .arg(QLocale().toString(model_->rowCount())),
                   true);
    }
    event->accept();
}

// A file dropped anywhere on the window is opened, as by Ctrl+O; text dropped
// into the input area goes in as typed.
bool Batch_form::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto *drag = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls
            = drag->mimeData()->hasUrls() ? drag->mimeData()->urls() : QList<QUrl>();
        const auto file = std::find_if(urls.begin(), urls.end(),
                                       [](const QUrl &url) { return url.isLocalFile(); });
        if (file != urls.end()) {
            drag->acceptProposedAction();
            if (type == QEvent::Drop)
                openFile(file->toLocalFile());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

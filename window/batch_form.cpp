#include "batch_form.h"

#include "messages.h"
#include "pc_code.h"

#include <QAction>
#include <QApplication>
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
#include <deque>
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

// The list reader for a conversion and for reading a chosen row again: made
// here alone, so that both read a line alike.
KeyListReader MakeReader(const std::optional<conversion::Text> &bits,
                         const formats::Input *from = nullptr)
{
    lists::ReadOptions options;
    options.from = from;
    // A count chosen is for texts read as the main window reads them, by
    // the place of each word; without one, lists are read by timing.
    options.literal = bits.has_value();
    options.bits = bits;
    options.frontEnd = conversion::FrontEnd::BatchWindow;
    return KeyListReader(std::move(options));
}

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
                if (!selection->isSelected(index))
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

    void setFullText(QString text)
    {
        // A line break would make a second line.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        full_ = std::move(text);
        setAccessibleName(full_);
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
        setToolTip(shown == full_ ? QString() : full_);
    }

    QString full_;
};

struct Batch_form::Job
{
    explicit Job(const std::optional<conversion::Text> &bits)
        : reader(MakeReader(bits))
    { }

    QByteArray bytes; // shares the window's copy of the list
    qsizetype at = 0;
    conversion::LineSplitter splitter;
    KeyListReader reader;
    std::vector<KeyTableModel::Row> rows;
    QString source;
    QString notice; // said of the list as a whole: not text, or in no format read
    // Where the lines not yet given a key lie in the list.
    struct Span
    {
        std::size_t line;
        std::uint32_t offset, length;
    };
    std::deque<Span> spans;
    std::size_t lines = 0;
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
        tr("Paste a list of keys, or open a file of them. Each line is one key: a Pronto "
           "code, with or without its name and a tab before it. A CSV file starts with the "
           "line functionname,protocol,device,subdevice,function."),
        this);
    intro->setObjectName(QStringLiteral("batchIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    input_ = new QPlainTextEdit(this);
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
    buttons->addSpacing(16);
    // The count for Pronto texts whose word 4 names none, as the command-line
    // converter's --bits; a text whose word 4 names a count keeps it.
    auto *bitsLabel = new QLabel(tr("&%1:").arg(BitsControlName()), this);
    buttons->addWidget(bitsLabel);
    bitsChoice_ = new QComboBox(this);
    bitsChoice_->setObjectName(QStringLiteral("bitsChoice"));
    bitsChoice_->setAccessibleName(BitsControlName());
    bitsChoice_->setToolTip(tr("The bit count of Pronto texts whose word 4 names none; a text "
                               "whose word 4 names a count keeps it"));
    bitsChoice_->addItem(tr("from word 4"));
    for (const char *count : {"12", "15", "20"})
        bitsChoice_->addItem(QString::fromLatin1(count), QString::fromLatin1(count));
    bitsLabel->setBuddy(bitsChoice_);
    buttons->addWidget(bitsChoice_);
    buttons->addSpacing(8);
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
        tr("Save the chosen remote's code lines, with or without names, or the whole table "
           "(Ctrl+S)"));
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

    // A new count converts the list in the table again: the rows it refused
    // for want of one are then read with it.
    connect(bitsChoice_, &QComboBox::currentIndexChanged, this, [this] {
        if (converting() || model_->rowCount() > 0)
            start(input_bytes_, sourceName_);
    });

    setTabOrder(input_, openButton_);
    setTabOrder(openButton_, convertButton_);
    setTabOrder(convertButton_, bitsChoice_);
    setTabOrder(bitsChoice_, modelChooser_);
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
    showStatus(tr("Paste a list of keys first, or open a file of them (Ctrl+O)."), true);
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
    sourceName_ = source;
    // Room for a row a line, so the table does not grow by copies.
    model_->reserve(std::size_t(input_bytes_.count('\n')));

    bits_ = chosenBits();
    job_ = std::make_unique<Job>(bits_);
    job_->bytes = input_bytes_;
    job_->source = source;
    job_->reader.StartFile();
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
    // A key may come a few lines after its own (while the first lines tell
    // the list's format, or for a block of lines): each row points at the
    // line the key starts on.
    const auto onKey = [&job](const KeyEntry &entry) {
        KeyTableModel::Row row;
        lists::Summarize(entry, row.key);
        while (!job.spans.empty() && job.spans.front().line < entry.line)
            job.spans.pop_front();
        if (!job.spans.empty() && job.spans.front().line == entry.line) {
            row.offset = job.spans.front().offset;
            row.length = job.spans.front().length;
        }
        job.rows.push_back(std::move(row));
    };
    const auto onNotice = [&job](const lists::FileNotice &notice) {
        job.notice = QString::fromStdString(notice.text);
    };
    const auto onLine = [&](std::string_view line, bool tooLong) {
        // A line cut for its length is a copy, and its row points nowhere.
        Job::Span span {++job.lines, 0, 0};
        if (!tooLong && line.data() >= base && line.data() + line.size() <= base + size) {
            span.offset = std::uint32_t(line.data() - base);
            span.length = std::uint32_t(line.size());
        }
        job.spans.push_back(span);
        job.reader.Read(line, tooLong, job.splitter.lineStart(), onKey, onNotice);
    };
    const qsizetype sliceEnd = std::min(size, job.at + kSliceBytes);
    while (job.at < sliceEnd && slice.elapsed() < kSliceMilliseconds) {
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
    job_.reset();
    progress_->hide();
    if (!notice.isEmpty()) {
        const QString notRead = tr("Not read: %1.").arg(notice);
        showStatus(keys == 0 ? notRead
                             : tr("%1 converted before: %2")
                                   .arg(locale.toString(model_->convertedCount()), notRead),
                   true);
        table_->resizeColumnToContents(KeyTableModel::Name);
        return;
    }
    if (keys == 0) {
        showStatus(tr("No keys%1: every line is blank or a comment.").arg(from), true);
        return;
    }
    QString text = (keys == 1 ? tr("%1 key%2: %3 converted") : tr("%1 keys%2: %3 converted"))
                       .arg(locale.toString(keys), from, locale.toString(model_->convertedCount()));
    if (model_->checkCount() > 0)
        text += tr(", %1 of them to check").arg(locale.toString(model_->checkCount()));
    if (model_->refusedCount() > 0)
        text
            += tr("; %1 not converted, marked in red").arg(locale.toString(model_->refusedCount()));
    text += QLatin1Char('.');
    if (bits_)
        text += tr(" %1 gives %2 bits to the texts whose word 4 names none.")
                    .arg(BitsControlName(), QString::fromStdU32String(*bits_));
    showStatus(text, model_->refusedCount() > 0);
    table_->resizeColumnToContents(KeyTableModel::Name);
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
    const KeyTableModel::Row &chosen = model_->row(row);
    // The key is read again from its line, with every step of its
    // conversion, which the table does not keep, and with the count it was
    // converted with.
    KeyListReader reader = MakeReader(bits_, format_);
    reader.StartFile();
    KeyEntry entry;
    bool readable = false;
    if (chosen.length > 0)
        reader.Read(
            std::string_view(input_bytes_.constData() + chosen.offset, chosen.length), false, 0,
            [&](const KeyEntry &read) {
                entry = read;
                readable = true;
            },
            [](const lists::FileNotice &) {});
    // A row that was not read as numbers or a signal has nothing to show.
    if (!readable || entry.listed.kind == formats::ListedKey::Kind::Refused) {
        showStatus(tr("Line %1 gives no key to show in the main window: %2")
                       .arg(chosen.key.line)
                       .arg(QString::fromStdString(chosen.key.note)),
                   true);
        return;
    }
    entry.line = chosen.key.line;
    emit keyChosen(entry);
}

std::optional<conversion::Text> Batch_form::chosenBits() const
{
    const QString count = bitsChoice_->currentData().toString();
    if (count.isEmpty())
        return std::nullopt;
    return count.toStdU32String();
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
    // A name set off by a space rather than a tab is read as the code's first
    // words; the core says how to set it off.
    if (key.kind == formats::ListedKey::Kind::Pronto && model_->row(row).length > 0) {
        const std::string_view line(input_bytes_.constData() + model_->row(row).offset,
                                    model_->row(row).length);
        const std::string_view afterName = line.substr(line.find('\t') + 1);
        const conversion::Text hint = conversion::NameSetOffByTabHint(
            QString::fromUtf8(afterName.data(), qsizetype(afterName.size())).toStdU32String());
        if (!hint.empty())
            text += QLatin1Char(' ') + QString::fromStdU32String(hint);
    }
    showStatus(text, !key.converted());
}

void Batch_form::copyCodeLines()
{
    if (converting()) {
        showStatus(tr("The list is still being converted: copy when it is done."), true);
        return;
    }
    if (model_->convertedCount() == 0) {
        showStatus(tr("No key is converted: there are no codes to copy."), true);
        return;
    }
    QApplication::clipboard()->setText(QString::fromLatin1(model_->codeLines()));
    showStatus(tr("Copied %1 %2 codes, a line each: paste them into the remote's text file.")
                   .arg(QLocale().toString(model_->convertedCount()),
                        KeyTableModel::modelName(model_->chosenModel())));
}

void Batch_form::copyNamedCodeLines()
{
    if (converting()) {
        showStatus(tr("The list is still being converted: copy when it is done."), true);
        return;
    }
    if (model_->convertedCount() == 0) {
        showStatus(tr("No key is converted: there are no codes to copy."), true);
        return;
    }
    QApplication::clipboard()->setText(QString::fromUtf8(model_->namedCodeLines()));
    const QLocale locale;
    QString text = (model_->convertedCount() == 1
                        ? tr("Copied %1 %2 code, after its key's name and a tab.")
                        : tr("Copied %1 %2 codes, each after its key's name and a tab."))
                       .arg(locale.toString(model_->convertedCount()),
                            KeyTableModel::modelName(model_->chosenModel()));
    if (model_->refusedCount() > 0)
        text += QLatin1Char(' ')
            + (model_->refusedCount() == 1 ? tr("The key not converted is left out.")
                                           : tr("The %1 keys not converted are left out.")
                                                 .arg(locale.toString(model_->refusedCount())));
    showStatus(text);
}

void Batch_form::chooseFileToOpen()
{
    auto *dialog = new QFileDialog(this, tr("Open a list of keys"), folder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({tr("Lists of keys (*.txt *.csv *.tsv)"), tr("All files (*)")});
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &path) { openFile(path); });
    dialog->open();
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
    const QString base
        = sourceName_.isEmpty() ? tr("codes") : QFileInfo(sourceName_).completeBaseName();
    // Each choice suggests a name of its own: the table holds every model's
    // codes, so its name has none.
    struct Choice
    {
        SaveChoice choice;
        QString filter, name, suffix;
    };
    const QList<Choice> choices {
        {SaveChoice::CodeLines, tr("Code lines for the %1 (*.txt)").arg(model),
         QStringLiteral("%1-%2.txt").arg(base, model), QStringLiteral("txt")},
        {SaveChoice::NamedCodeLines,
         tr("Names and code lines for the %1, tab-separated (*.tsv)").arg(model),
         QStringLiteral("%1-%2.tsv").arg(base, model), QStringLiteral("tsv")},
        {SaveChoice::Table, tr("The whole table, tab-separated (*.tsv)"),
         QStringLiteral("%1.tsv").arg(base), QStringLiteral("tsv")},
    };
    QStringList filters;
    for (const Choice &choice : choices)
        filters << choice.filter;

    auto *dialog = new QFileDialog(this, tr("Save the codes"), folder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(choices.front().suffix);
    dialog->selectFile(choices.front().name);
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
            = selected.isEmpty() ? QString() : QFileInfo(selected.front()).completeBaseName();
        const bool suggested = typed.isEmpty()
            || std::any_of(choices.begin(), choices.end(), [&typed](const Choice &c) {
                                   return QFileInfo(c.name).completeBaseName() == typed;
                               });
        if (suggested)
            dialog->selectFile(chosen->name);
    });
    // The dialog asks before it lets an existing file be chosen.
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog, choices](const QString &path) {
        const auto chosen = std::find_if(choices.begin(), choices.end(), [dialog](const Choice &c) {
            return c.filter == dialog->selectedNameFilter();
        });
        save(path, chosen == choices.end() ? SaveChoice::CodeLines : chosen->choice);
    });
    dialog->open();
}

void Batch_form::save(const QString &path, SaveChoice choice)
{
    rememberFolder(path);
    const QString name = QFileInfo(path).fileName();
    const bool wholeTable = choice == SaveChoice::Table;
    QByteArray bytes;
    if (wholeTable) {
        bytes = model_->headerLine();
        for (int row = 0; row < model_->rowCount(); ++row)
            model_->appendTableLine(row, bytes);
    } else {
        if (model_->convertedCount() == 0) {
            showStatus(tr("No key is converted: there are no code lines to save."), true);
            return;
        }
        bytes
            = choice == SaveChoice::NamedCodeLines ? model_->namedCodeLines() : model_->codeLines();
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
    const QLocale locale;
    const int keys = wholeTable ? model_->rowCount() : model_->convertedCount();
    const QString model = KeyTableModel::modelName(model_->chosenModel());
    if (wholeTable)
        showStatus((keys == 1 ? tr("Saved the table of %1 key to %2.")
                              : tr("Saved the table of %1 keys to %2."))
                       .arg(locale.toString(keys), name));
    else if (choice == SaveChoice::NamedCodeLines)
        showStatus((keys == 1 ? tr("Saved %1 %2 code line, after its key's name, to %3.")
                              : tr("Saved %1 %2 code lines, each after its key's name, to %3."))
                       .arg(locale.toString(keys), model, name));
    else
        showStatus(
            (keys == 1 ? tr("Saved %1 %2 code line to %3.") : tr("Saved %1 %2 code lines to %3."))
                .arg(locale.toString(keys), model, name));
}

void Batch_form::showStatus(const QString &text, bool problem)
{
    status_->setFullText(text);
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

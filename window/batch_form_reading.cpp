// Converting the list: its bytes fed to the list reader in slices between
// turns of the event loop, what the status line says of it when done, and
// a row's key read again for the main window.
#include "window/batch_form.h"
#include "window/list_input.h"
#include "window/signal_view.h"

#include "conversion/messages.h"
#include "lists/key_summary.h"
#include "lists/list_feed.h"
#include "lists/text_lines.h"
#include "window/batch_form_parts.h"
#include "window/wording.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <string_view>

using batch_form::BitsControlName;
using batch_form::Heading;
using batch_form::Settings;
using batch_form::Utf8;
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

// The same control as the core's refusals and the list reader's notes name
// it: a choice rather than the main window's box.
lists::FrontEndWords Words()
{
    lists::FrontEndWords words;
    words.conversion.countHolds = "The Bits choice holds %1";
    words.conversion.countGive = "choose %1 in the Bits choice";
    words.conversion.countGiveHere = "choose %1 in it";
    return words;
}

} // namespace

void Batch_form::convert()
{
    // A paste still going in is the list to convert, all of it; a list
    // being converted goes no further.
    stop();
    input_->finishFilling();
    // Line by line into UTF-8, without the whole text as one string first:
    // a pasted list of 100,000 keys is 40 MB as one. A large list is read in
    // slices, as it is converted: 100,000 lines take about 100 ms.
    reading_.emplace();
    reading_->text.reserve(qsizetype(input_->document()->characterCount()) + 1);
    readSlice();
}

void Batch_form::readSlice()
{
    if (!reading_)
        return;
    Reading &reading = *reading_;
    QElapsedTimer slice;
    slice.start();
    QTextBlock line = input_->document()->findBlockByNumber(reading.block);
    for (; line.isValid(); line = line.next()) {
        const QByteArray bytes = line.text().toUtf8();
        reading.blank = reading.blank && bytes.trimmed().isEmpty();
        reading.text += bytes;
        reading.text += '\n';
        if (++reading.block % 1024 == 0 && slice.elapsed() >= kSliceMilliseconds) {
            showConverting();
            QTimer::singleShot(0, this, &Batch_form::readSlice);
            return;
        }
    }
    QByteArray text = std::move(reading.text);
    const bool blank = reading.blank;
    reading_.reset();
    if (!blank) {
        openPath_.clear();
        input_->setPlaceholderText(tr("Paste the list here"));
        start(std::move(text), QString());
        return;
    }
    // Nothing pasted: the file opened last is read again, as it now is.
    if (!openPath_.isEmpty()) {
        readFile(openPath_);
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
    signal_->setPicture({});
    input_bytes_.clear();
    lineStarts_.clear();
    sourceName_.clear();
    format_ = nullptr;
    listKept_ = true;
    table_->setColumnHidden(KeyTableModel::Origin, true);
}

void Batch_form::convertText(const QString &list)
{
    // In place of the input area's text, which no Ctrl+Z brings back.
    if (!mayLetTheListGo(tr("Convert the new list?"),
                         tr("Save them first, or convert the new list and lose them?"),
                         tr("Convert and lose them")))
        return;
    convertWhenFilled_ = true;
    input_->fillWith(list); // convert() follows when it is in: see connectControls
}

bool Batch_form::openFile(const QString &path)
{
    // Another list in place of the table's, whose pasted text goes from the
    // input area with no Ctrl+Z to bring it back: asked first. The list's
    // own file, opened again, gives its keys again.
    const QString name = QFileInfo(path).fileName();
    if (!isListsOwnFile(path)
        && !mayLetTheListGo(tr("Open %1?").arg(name),
                            tr("Save them first, or open %1 and lose them?").arg(name),
                            tr("Open and lose them")))
        return false;
    return readFile(path);
}

bool Batch_form::readFile(const QString &path)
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
    convertWhenFilled_ = false;
    input_->fillWith({}); // a paste still going in goes no further
    input_->clear();
    // Whether its keys are in the table is said once they are counted.
    input_->setPlaceholderText(
        tr("%1 is open. Paste a list here to convert that instead.").arg(name));
    start(std::move(bytes), name);
    return true;
}

void Batch_form::start(QByteArray input, const QString &source)
{
    stop();
    model_->clear();
    signal_->setPicture({});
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
    job_->feed.StartFile(source.toStdString());
    showConverting();
    convertSlice();
}

void Batch_form::showConverting()
{
    progress_->setValue(0);
    progress_->show();
    showStatus(tr("Converting…"));
}

void Batch_form::convertSlice()
{
    if (!job_)
        return;
    Job &job = *job_;
    QElapsedTimer slice;
    slice.start();
    const std::string_view list(job.bytes.constData(), std::size_t(job.bytes.size()));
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
    const qsizetype sliceEnd = std::min(size, job.at + kSliceBytes);
    while (job.at < sliceEnd && slice.elapsed() < kSliceMilliseconds && !job.feed.done()) {
        const std::string_view piece
            = lists::NextPiece(list, std::size_t(job.at), std::size_t(kPieceBytes));
        job.feed.Feed(piece, onKey, onNotice);
        job.at += qsizetype(piece.size());
    }
    const bool done = job.at >= size || job.feed.done();
    if (done)
        job.feed.Finish(onKey, onNotice);
    format_ = job.feed.reader().format();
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
    // A file that gives no key (a picture, a text in no format) is not
    // announced as one whose keys are in the table.
    if (!openPath_.isEmpty() && !sourceName_.isEmpty())
        input_->setPlaceholderText(
            keys > 0 ? tr("%1 is open: its keys are in the table below, and Convert reads it "
                          "again. Paste a list here to convert that instead.")
                           .arg(sourceName_)
                     : tr("%1 holds no keys: the line below says why. Paste a list here, or "
                          "open another file.")
                           .arg(sourceName_));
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
    convertWhenFilled_ = false;
    reading_.reset();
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
    const bool keyALine = format_ && format_->keyALine;
    if (keyALine && lineOfList(chosen.line).size() <= lists::kMaxLineBytes) {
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
                && again.sircKey() == chosen.sircKey())
                return found;
        }
    }

    // Through the same reader, with the same choices, from the first line:
    // a key of a Flipper or LIRC file is read with the lines before it, and
    // the format is told as it was. Stopped at the key.
    lists::ListFeed feed(options_);
    feed.StartFile();
    std::optional<KeyEntry> found;
    int keys = 0;
    const auto onKey = [&](const KeyEntry &entry) {
        if (keys++ == row) {
            found = entry;
            feed.Stop();
        }
    };
    const auto onNotice = [](const lists::FileNotice &) {};
    const std::string_view list(input_bytes_.constData(), std::size_t(input_bytes_.size()));
    for (std::size_t at = 0; at < list.size() && !feed.done();) {
        const std::string_view piece = lists::NextPiece(list, at, std::size_t(kPieceBytes));
        feed.Feed(piece, onKey, onNotice);
        at += piece.size();
    }
    feed.Finish(onKey, onNotice);
    return found;
}

lists::ReadOptions Batch_form::chosenOptions() const
{
    lists::ReadOptions options;
    options.words = Words();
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
    // The lines as the list reader cuts them, at LF, CR LF or CR.
    const std::string_view list(input_bytes_.constData(), std::size_t(input_bytes_.size()));
    if (lineStarts_.empty()) {
        for (std::size_t at = 0; at < list.size(); at = lists::EndOfLine(list, at).next)
            lineStarts_.push_back(std::uint32_t(at));
        lineStarts_.push_back(std::uint32_t(list.size()));
    }
    if (number == 0 || number + 1 > lineStarts_.size())
        return {};
    const std::size_t start = lineStarts_[number - 1];
    return list.substr(start, lists::EndOfLine(list, start).end - start);
}

void Batch_form::showRowPicture(int row)
{
    timing::SignalPicture picture;
    const std::optional<KeyEntry> entry
        = row >= 0 && row < model_->rowCount() ? readAgain(row) : std::nullopt;
    if (entry) {
        const formats::ListedKey &listed = entry->listed;
        if (listed.kind == formats::ListedKey::Kind::Pronto)
            picture = timing::PictureOfPronto(listed.text);
        else if (listed.kind == formats::ListedKey::Kind::Durations)
            picture = timing::PictureOfDurations(listed.signal.once, listed.signal.repeat);
        else if (entry->key && conversion::FitsItsFrame(*entry->key))
            picture = timing::PictureOfKey(*entry->key);
    }
    signal_->setPicture(std::move(picture));
    signalScroll_->horizontalScrollBar()->setValue(0);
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
        && format_->namedProntoLines) {
        const std::string_view line = lineOfList(key.line);
        const std::string_view afterName = line.substr(std::min(line.size(), line.find('\t') + 1));
        const conversion::Text hint
            = conversion::NameSetOffByTabHint(Utf8(afterName).toStdU32String());
        if (!hint.empty())
            text += QLatin1Char(' ') + QString::fromStdU32String(hint);
    }
    showStatus(text, !key.converted());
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
    // The folder is where the next dialog opens, whether or not the list in
    // the table is let go for the file. A question about that list comes
    // once the dialog has closed, and its Save opens the save dialog alone.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        rememberFolder(path);
        QTimer::singleShot(0, this, [this, path] { openFile(path); });
    });
    dialog->open();
}

// What is done with the table: its codes copied, or its keys saved in any
// output, and what the status line says of it.
#include "window/batch_form.h"

#include "formats/outputs.h"
#include "window/batch_form_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

using batch_form::Settings;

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

namespace {

// The output a save offers first: the one chosen last, or code lines.
const formats::Output &RememberedOutput()
{
    const QByteArray name = Settings().value(QStringLiteral("batch/output")).toString().toLatin1();
    const formats::Output *output
        = formats::OutputNamed(std::string_view(name.data(), name.size()));
    return output && output->writtenBy != formats::WrittenBy::FilePerKey
        ? *output
        : formats::Outputs().front();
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
        if (output.writtenBy != formats::WrittenBy::FilePerKey && endsIn(output)) {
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
    const int lost = output.writtenBy == formats::WrittenBy::Table ? 0 : model_->refusedCount();
    QString text = tr("%1 is the file this list was read from.").arg(name) + QLatin1Char(' ');
    if (lost > 0) {
        // Each wording takes the numbers it names, so Qt is given no
        // argument that its text has no place for.
        const QString converted = locale.toString(model_->convertedCount());
        text += lost == 1 ? tr("Saved over, it would hold the %1 converted keys alone: its key "
                               "not converted would be lost.")
                                .arg(converted)
                          : tr("Saved over, it would hold the %1 converted keys alone: its %2 "
                               "keys not converted would be lost.")
                                .arg(converted, locale.toString(lost));
    } else {
        text += tr("Saved over, it would hold its keys as written here, and lose whatever "
                   "else it holds, such as its comments.");
    }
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
        // A file a key is the converter's; the picture of one key is saved
        // from the main window's panel.
        if (output.writtenBy == formats::WrittenBy::FilePerKey)
            continue;
        const QString suffix = Latin1(output.suffix);
        QString title = batch_form::FormatTitle(output.title);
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
    const bool wholeTable = output.writtenBy == formats::WrittenBy::Table;
    QByteArray bytes;
    std::vector<std::string> changes;
    if (wholeTable) {
        bytes = QByteArray::fromStdString(model_->wholeTable());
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
    if (wholeTable)
        text = (keys == 1 ? tr("Saved the table of %1 key to %2.")
                          : tr("Saved the table of %1 keys to %2."))
                   .arg(locale.toString(keys), name);
    else if (output.codeLines == formats::code_lines::Layout::NamesAndCodes)
        text = (keys == 1 ? tr("Saved %1 %2 code line, after its key's name, to %3.")
                          : tr("Saved %1 %2 code lines, each after its key's name, to %3."))
                   .arg(locale.toString(keys), model, name);
    else if (output.codeLines == formats::code_lines::Layout::Codes)
        text
            = (keys == 1 ? tr("Saved %1 %2 code line to %3.") : tr("Saved %1 %2 code lines to %3."))
                  .arg(locale.toString(keys), model, name);
    else
        text = (keys == 1 ? tr("Saved %1 key to %2 (%3).") : tr("Saved %1 keys to %2 (%3)."))
                   .arg(locale.toString(keys), name, batch_form::FormatTitle(output.title));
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
    return mayLetTheListGo(tr("Close Marvolt?"), tr("Save them first, or close and lose them?"),
                           tr("Close and lose them"));
}

bool Batch_form::mayLetTheListGo(const QString &title, const QString &choice, const QString &letGo)
{
    const int keys = listKept_ ? 0 : model_->convertedCount();
    if (keys == 0)
        return true;
    show();
    raise();
    activateWindow();
    QMessageBox question(
        QMessageBox::Warning, title,
        keys == 1 ? tr("The list of keys holds a converted key that is not saved or copied.")
                  : tr("The list of keys holds %1 converted keys that are not saved or copied.")
                        .arg(QLocale().toString(keys)),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setInformativeText(choice);
    question.button(QMessageBox::Discard)->setText(letGo);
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

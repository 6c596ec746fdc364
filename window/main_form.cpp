#include "window/main_form.h"

#include "window/batch_form.h"
#include "window/key_panel.h"
#include "window/pronto_input.h"

#include "conversion/pronto.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

// The window is laid out in fixed pixels (Qt scales them on dense screens).
constexpr int kBoxWidth = 33;
constexpr int kBoxHeight = 19;
// The word rows are 16 pixels apart, so their boxes are 16 high to keep them
// from overlapping.
constexpr int kWordBoxHeight = 16;
constexpr int kLabelHeight = 17;
constexpr int kMessageWidth = 329;
constexpr int kMessageHeight = 113;

// Captions marked for the larger type: frame captions, buttons, the
// instruction and the model labels.
constexpr int kCaptionPixelSize = 13;
constexpr int kLabelPixelSize = 11;
constexpr int kSmallestPixelSize = 8;
// What a QLineEdit keeps beside its text: a one-pixel border and its own
// two-pixel margin on each side, less the pixel that addBox takes back.
constexpr int kBoxChrome = 2 * (1 + 2 - 1);

// The boxes have fixed backgrounds, so their text colour is fixed too: they
// read the same on a dark desktop theme as on a light one. Palettes rather
// than a style sheet: style sheets make every box several times slower to
// paint.
constexpr QColor kOnTimeBackground {255, 255, 128};

QPalette BoxPalette(QPalette palette, const QColor &background = Qt::white)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Highlight, QColor(0x38, 0x74, 0xd8));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, background);
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
    return palette;
}

QFont PixelFont(const QFont &base, int pixelSize, bool bold = false)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The icon of the desktop menu entry, drawn at whatever size is asked for
// when it is asked for: a window shown without a window manager (or under
// test) never pays for drawing it.
class ProgramIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        QSvgRenderer(QStringLiteral(":/net.marvolt.Marvolt.svg")).render(painter, rect);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    }
    QIconEngine *clone() const override { return new ProgramIconEngine; }
};

} // namespace

Main_form::Main_form(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Main_form"));
    setWindowTitle(QStringLiteral("Marvolt"));
    setWindowIcon(QIcon(new ProgramIconEngine));
    resize(kClientSize);
    setFont(PixelFont(font(), kLabelPixelSize));

    createInstruction();
    createProntoArea();
    createDecimalArea();
    createSircsArea();
    createPcCodeArea();
    createCopyingAndBatch();
    setUpKeys();
    fitFonts();
    // After the fixed layout's fonts are fitted, which are fitted to it alone.
    createKeyPanel();
    placeOnScrollingPage();
    setTabOrderAndFocus();

    connect(convertProntoButton_, &QPushButton::clicked, this, &Main_form::convertPronto);
    connect(convertDecimalButton_, &QPushButton::clicked, this, &Main_form::convertDecimal);

    Load();
}

QLineEdit *Main_form::addBox(int number, QWidget *parent, QRect geometry,
                             const QString &accessibleName)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("Text%1").arg(number));
    box->setGeometry(geometry);
    box->setAccessibleName(accessibleName);
    // The boxes are narrow for what they show (four digits in 33 pixels):
    // give the text one of the pixels of margin on each side.
    box->setTextMargins(-1, 0, -1, 0);
    box->setPalette(BoxPalette(box->palette()));
    boxes_.at(static_cast<std::size_t>(number)) = box;
    return box;
}

QLabel *Main_form::addLabel(const QString &name, QWidget *parent, QRect geometry,
                            const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

void Main_form::createInstruction()
{
    instruction_ = addLabel(QStringLiteral("Label13"), this, {8, 8, 585, 49}, {});
    instruction_->setFont(PixelFont(font(), kCaptionPixelSize));
    instruction_->setWordWrap(true);
    instruction_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Main_form::createProntoArea()
{
    // The frame only draws the caption and border; the boxes and the button
    // belong to the window and lie over it.
    auto *frame = new QGroupBox(tr("Pronto Code"), this);
    frame->setObjectName(QStringLiteral("Frame3"));
    frame->setGeometry(8, 64, 585, 153);
    frame->setFont(PixelFont(font(), kCaptionPixelSize));

    auto *prontoInput = new ProntoInput(this);
    connect(prontoInput, &ProntoInput::linesCut, this, [this](qsizetype lines) {
        const QString most = QLocale().toString(ProntoInput::kLongestLine);
        showMessage(MessageKind::Notice,
                    lines == 1 ? tr("A line of what was pasted is longer than any code: only its "
                                    "first %1 characters are in the box.")
                                     .arg(most)
                               : tr("%1 lines of what was pasted are longer than any code: only "
                                    "the first %2 characters of each are in the box.")
                                     .arg(QLocale().toString(lines), most));
        cutPasteSaid_ = true;
    });
    // What was said of a paste is of that paste: it goes with the next edit.
    connect(prontoInput, &QPlainTextEdit::textChanged, this, [this] {
        if (cutPasteSaid_)
            clearMessage();
        cutPasteSaid_ = false;
    });
    prontoBox_ = prontoInput;
    prontoBox_->setObjectName(QStringLiteral("Text1"));
    prontoBox_->setGeometry(16, 80, 569, 43);
    prontoBox_->setAccessibleName(tr("Pronto code"));
    prontoBox_->setPalette(BoxPalette(prontoBox_->palette()));
    prontoBox_->setTabChangesFocus(true);
    // Lines wrap at the box's width, anywhere inside a word too long for it,
    // so nothing needs scrolling sideways, and the horizontal scroll bar stays
    // off. Left to show itself as needed, it came and went for ever: a wrapped
    // line's reported width takes in its trailing blank, a few pixels past
    // the box, so the bar appeared; the lower viewport then needed the
    // vertical bar, the narrower text no longer needed the horizontal one, and
    // so on round, with the event loop never idle. The vertical bar alone
    // cannot cycle: a narrower box never needs fewer lines.
    prontoBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    prontoBox_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    prontoBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A whole 20-bit code takes three lines: keep them all in view.
    prontoBox_->document()->setDocumentMargin(1);

    // Small labels reach to the control on their right, so that a wide
    // desktop font still shows the whole caption.
    const struct
    {
        const char *name;
        int y;
        const char *caption;
    } rowLabels[] = {
        {"Label1", 128, QT_TR_NOOP("Word 1")},    {"Label2", 144, QT_TR_NOOP("Word 2")},
        {"Label3", 160, QT_TR_NOOP("Word 3")},    {"Label9", 176, QT_TR_NOOP("Word 4")},
        {"Label20", 192, QT_TR_NOOP("Word 5,6")},
    };
    for (const auto &row : rowLabels)
        addLabel(QString::fromLatin1(row.name), this, {16, row.y, 56, kLabelHeight},
                 tr(row.caption));

    // Words 1 to 5 in a column, word 6 beside word 5.
    for (int word = 1; word <= 5; ++word)
        addBox(word + 1, this, {72, 128 + 16 * (word - 1), kBoxWidth, kWordBoxHeight},
               tr("Word %1").arg(word));
    addBox(7, this, {104, 192, kBoxWidth, kWordBoxHeight}, tr("Word 6"));

    // Words 7 to 46 in a grid of six ON/OFF column pairs and four rows.
    for (int word = 7; word <= static_cast<int>(conversion::kProntoWordCount); ++word) {
        const int row = (word - 7) / 12;
        const int column = (word - 7) % 12;
        const int pair = column / 2;
        const bool onTime = column % 2 == 0;
        const int x = 152 + 72 * pair + (onTime ? 0 : 32);
        QLineEdit *box = addBox(word + 1, this, {x, 128 + 16 * row, kBoxWidth, kWordBoxHeight},
                                tr("Word %1").arg(word));
        if (onTime)
            box->setPalette(BoxPalette(box->palette(), kOnTimeBackground));
    }

    convertProntoButton_ = new QPushButton(tr("Convert"), this);
    convertProntoButton_->setObjectName(QStringLiteral("Command1"));
    convertProntoButton_->setGeometry(512, 184, 65, 25);
    convertProntoButton_->setFont(PixelFont(font(), kCaptionPixelSize));
    convertProntoButton_->setAccessibleName(tr("Convert the Pronto code"));
}

void Main_form::createDecimalArea()
{
    // This frame holds its own controls: their places are relative to it.
    auto *frame = new QGroupBox(
        tr("Code from ") + QStringLiteral("https://www.sbprojects.net/knowledge/ir/sirc.php"),
        this);
    frame->setObjectName(QStringLiteral("Frame4"));
    frame->setGeometry(8, 224, 585, 57);
    frame->setFont(PixelFont(font(), kCaptionPixelSize));
    const QFont plain = font();
    const QPoint origin = frame->pos();
    const auto inFrame = [origin](int x, int y, int w, int h) {
        return QRect(x - origin.x(), y - origin.y(), w, h);
    };

    addLabel(QStringLiteral("Label14"), frame, inFrame(16, 248, 56, kLabelHeight), tr("Device"))
        ->setFont(plain);
    addBox(65, frame, inFrame(72, 248, kBoxWidth, kBoxHeight), tr("Device"))->setFont(plain);
    QLabel *dot = addLabel(QStringLiteral("Label23"), frame, inFrame(104, 240, 17, 25),
                           QStringLiteral("."));
    dot->setAlignment(Qt::AlignCenter);
    dot->setFont(PixelFont(font(), 24, true));
    QLineEdit *afterDot
        = addBox(66, frame, inFrame(120, 248, kBoxWidth, kBoxHeight), tr("Device after the dot"));
    afterDot->setFont(plain);
    afterDot->setToolTip(tr("The number after the dot, 0 to 255: the upper device bits of a "
                            "Sony 15 code, the extended field of a Sony 20 code, 0 for Sony 12"));
    addLabel(QStringLiteral("Label15"), frame, inFrame(168, 248, 56, kLabelHeight), tr("Function"))
        ->setFont(plain);
    addBox(67, frame, inFrame(224, 248, kBoxWidth, kBoxHeight), tr("Function number"))
        ->setFont(plain);

    variantChoice_ = new QComboBox(frame);
    variantChoice_->setObjectName(QStringLiteral("Combo1"));
    variantChoice_->setGeometry(inFrame(320, 248, 121, 21));
    variantChoice_->setEditable(true);
    variantChoice_->setInsertPolicy(QComboBox::NoInsert);
    variantChoice_->setFont(plain);
    variantChoice_->setAccessibleName(tr("Protocol variant"));
    // White with black text, as the boxes beside it, on any desktop theme,
    // its arrow too.
    QPalette variantPalette = BoxPalette(variantChoice_->palette());
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        variantPalette.setColor(group, QPalette::Button, QColor(0xf0, 0xf0, 0xf0));
        variantPalette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    variantChoice_->setPalette(variantPalette);

    convertDecimalButton_ = new QPushButton(tr("Convert"), frame);
    convertDecimalButton_->setObjectName(QStringLiteral("Command2"));
    convertDecimalButton_->setGeometry(inFrame(512, 240, 65, 25));
    convertDecimalButton_->setFont(PixelFont(font(), kCaptionPixelSize));
    convertDecimalButton_->setAccessibleName(tr("Convert the decimal numbers"));
}

void Main_form::createSircsArea()
{
    auto *frame = new QGroupBox(tr("Sircs Code"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    frame->setGeometry(8, 288, 585, 113);
    frame->setFont(PixelFont(font(), kCaptionPixelSize));

    addLabel(QStringLiteral("Label11"), this, {192, 304, 56, kLabelHeight}, tr("Function"));
    addLabel(QStringLiteral("Label12"), this, {248, 304, 64, kLabelHeight}, tr("Cmd Hi"));
    addLabel(QStringLiteral("Label18"), this, {312, 304, 56, kLabelHeight}, tr("Cmd Lo"));
    addLabel(QStringLiteral("Label19"), this, {368, 304, 48, kLabelHeight}, tr("Bits"));

    const struct
    {
        int number, x, y, width;
        const char *name;
    } boxes[] = {
        {48, 16, 320, 169, QT_TR_NOOP("Full bits")},
        {51, 192, 320, 49, QT_TR_NOOP("Function bits")},
        {52, 248, 320, 57, QT_TR_NOOP("Cmd Hi bits")},
        {53, 312, 320, 41, QT_TR_NOOP("Cmd Lo bits")},
        {50, 368, 320, 25, QT_TR_NOOP("Bits")},
        {49, 16, 344, 169, QT_TR_NOOP("Full bits reversed")},
        {54, 192, 344, 49, QT_TR_NOOP("Function bits reversed")},
        {55, 248, 344, 57, QT_TR_NOOP("Cmd Hi bits reversed")},
        {56, 312, 344, 41, QT_TR_NOOP("Cmd Lo bits reversed")},
        {59, 192, 368, 49, QT_TR_NOOP("Function hex")},
        {60, 248, 368, 57, QT_TR_NOOP("Cmd Hi hex")},
        {61, 312, 368, 41, QT_TR_NOOP("Cmd Lo hex")},
    };
    for (const auto &b : boxes)
        addBox(b.number, this, {b.x, b.y, b.width, kBoxHeight}, tr(b.name));
    boxes_[50]->setToolTip(tr("The bit count, 12, 15 or 20, from word 4 of the Pronto code; "
                              "type one here for a code whose word 4 names none"));

    // Two boxes for the user's own notes; no action reads or writes them.
    addLabel(QStringLiteral("Label21"), this, {416, 320, 56, kLabelHeight}, tr("Device"));
    addLabel(QStringLiteral("Label22"), this, {416, 344, 56, kLabelHeight}, tr("Function"));
    addBox(62, this, {472, 320, 105, kBoxHeight}, tr("Device note"));
    addBox(64, this, {472, 344, 105, kBoxHeight}, tr("Function note"));
}

void Main_form::createPcCodeArea()
{
    auto *frame = new QGroupBox(tr("PC Programmable Codes"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 408, 249, 113);
    frame->setFont(PixelFont(font(), kCaptionPixelSize));

    const int codeBoxes[] = {57, 58, 63};
    const char *const labelNames[] = {"Label16", "Label10", "Label17"};
    for (std::size_t model = 0; model < conversion::kRemoteModels.size(); ++model) {
        const int y = 440 + 24 * static_cast<int>(model);
        const std::string_view label = conversion::kRemoteModels[model].label;
        const QString caption = QString::fromLatin1(label.data(), qsizetype(label.size()));
        addBox(codeBoxes[model], this, {16, y, 137, kBoxHeight}, caption);
        addLabel(QString::fromLatin1(labelNames[model]), this, {160, y, 89, kLabelHeight}, caption)
            ->setFont(PixelFont(font(), kCaptionPixelSize));
    }

    // Why a conversion was refused, or what to check in its result.
    messageLine_
        = addLabel(QStringLiteral("Label24"), this, {264, 408, kMessageWidth, kMessageHeight}, {});
    messageLine_->setWordWrap(true);
    messageLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageLine_->setFont(PixelFont(font(), kCaptionPixelSize));
    messageLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageLine_->setAutoFillBackground(true);
    messageLine_->setFrameShape(QFrame::Box);
    messageLine_->setMargin(3);
    messageLine_->hide();

    // Offered under the message when the text's words are misplaced (Alt+T).
    tidyButton_ = new QPushButton(tr("&Tidy and convert"), this);
    tidyButton_->setObjectName(QStringLiteral("TidyButton"));
    tidyButton_->setFont(PixelFont(font(), kCaptionPixelSize));
    tidyButton_->setToolTip(
        tr("Rewrite the Pronto code as its words, four digits each with "
           "single spaces, and convert it again (Ctrl+Z in the box undoes it)"));
    tidyButton_->hide();
    connect(tidyButton_, &QPushButton::clicked, this, &Main_form::tidyAndConvert);

    // Offered in the same place when the Pronto box holds a remote's code
    // line (Alt+D).
    decimalStepButton_ = new QPushButton(tr("Put into the &decimal entries"), this);
    decimalStepButton_->setObjectName(QStringLiteral("DecimalStepButton"));
    decimalStepButton_->setFont(PixelFont(font(), kCaptionPixelSize));
    decimalStepButton_->setToolTip(
        tr("Put the code line's device, number after the dot, function and variant into the "
           "decimal entries and convert them"));
    decimalStepButton_->hide();
    connect(decimalStepButton_, &QPushButton::clicked, this, &Main_form::putKeyIntoDecimalEntries);

    // Offered there when a warning gives the timing reading of the text and
    // that is another key (Alt+U): the same step for that key.
    timingStepButton_ = new QPushButton(tr("&Use this reading"), this);
    timingStepButton_->setObjectName(QStringLiteral("TimingStepButton"));
    timingStepButton_->setFont(PixelFont(font(), kCaptionPixelSize));
    timingStepButton_->setToolTip(
        tr("Put the key the text gives when read by its timing into the decimal entries and "
           "convert it"));
    timingStepButton_->hide();
    connect(timingStepButton_, &QPushButton::clicked, this, &Main_form::putKeyIntoDecimalEntries);
}

void Main_form::fitMessage()
{
    // As high as the message needs, within the free space beside the codes;
    // the step offered with it takes the foot of that space: Tidy, or the
    // decimal entries, for a code line (a refusal) or for the timing
    // reading (a warning).
    constexpr int kGap = 4;
    QPushButton *step = !tidyText_.isEmpty()                          ? tidyButton_
        : !decimalStepKey_                                            ? nullptr
        : messageLine_->property("kind") == QStringLiteral("refusal") ? decimalStepButton_
                                                                      : timingStepButton_;
    const int buttonHeight = step ? step->sizeHint().height() : 0;
    const int room = kMessageHeight - (step ? buttonHeight + kGap : 0);
    // A long message takes a smaller type rather than lose its last lines.
    int pixelSize = kCaptionPixelSize;
    messageLine_->setFont(PixelFont(font(), pixelSize));
    while (pixelSize > kLabelPixelSize && messageLine_->heightForWidth(kMessageWidth) > room)
        messageLine_->setFont(PixelFont(font(), --pixelSize));
    messageLine_->resize(kMessageWidth,
                         std::min(room, messageLine_->heightForWidth(kMessageWidth)));
    if (step) {
        const QSize size(std::min(kMessageWidth, step->sizeHint().width()), buttonHeight);
        step->setGeometry(QRect(messageLine_->geometry().bottomLeft() + QPoint(0, kGap + 1), size));
    }
}

void Main_form::fitFonts()
{
    // One size for all boxes and one for all small labels: the largest, up to
    // the labels' size, in which every box shows the longest text it is made
    // for and every label its whole caption. Desktop fonts differ in width, so
    // the size is measured rather than fixed. Widths are measured once, in
    // the window's own font, and scaled: each further size tried would load a
    // font of its own, and loading fonts is most of what start-up costs.
    const QFontMetricsF metrics(font());
    const auto fitting = [this, &metrics](const QList<std::pair<QString, int>> &texts) {
        double scale = 1.0;
        for (const auto &[text, width] : texts)
            scale = std::min(scale, width / metrics.horizontalAdvance(text));
        int size = std::max(kSmallestPixelSize, int(kLabelPixelSize * scale));
        // Hinting can make a smaller size a little wider than scaled.
        const auto fits = [&texts](const QFont &font) {
            const QFontMetrics at(font);
            return std::all_of(texts.begin(), texts.end(), [&at](const auto &text) {
                return at.horizontalAdvance(text.first) <= text.second;
            });
        };
        while (size > kSmallestPixelSize && !fits(PixelFont(font(), size)))
            --size;
        return size;
    };

    // Four hex digits in a word box, the bits of each group, 20 characters in
    // a code box. A QLineEdit keeps a margin inside its border (see addBox).
    QList<std::pair<QString, int>> boxTexts;
    const auto boxWidth = [this](int number) {
        return boxes_.at(static_cast<std::size_t>(number))->width() - kBoxChrome;
    };
    boxTexts.append({QStringLiteral("0000"), boxWidth(2)});
    const std::pair<int, int> bitBoxes[] = {{48, 20}, {51, 7}, {52, 8}, {53, 5}, {57, 20}};
    for (const auto &[number, length] : bitBoxes)
        boxTexts.append({QString(length, QLatin1Char('0')), boxWidth(number)});
    const QFont boxFont = PixelFont(font(), fitting(boxTexts));
    for (QLineEdit *box : boxes_) {
        if (box)
            box->setFont(boxFont);
    }

    QList<QLabel *> smallLabels;
    QList<std::pair<QString, int>> captions;
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->font().pixelSize() != kLabelPixelSize || label->text().isEmpty())
            continue;
        smallLabels.append(label);
        captions.append({label->text(), label->width()});
    }
    const QFont labelFont = PixelFont(font(), fitting(captions));
    for (QLabel *label : smallLabels)
        label->setFont(labelFont);

    // Three lines, the length of a whole 20-bit code, in the Pronto box. Its
    // lines are whole pixels high, and it scrolls as soon as they and its
    // margins above and below come within a pixel of the bottom edge.
    const int room = prontoBox_->height() - 2 * prontoBox_->frameWidth()
        - 2 * int(prontoBox_->document()->documentMargin()) - 1;
    const auto threeLinesFit = [room](const QFont &font) {
        return 3 * int(std::ceil(QFontMetricsF(font).lineSpacing())) <= room;
    };
    int prontoSize = font().pixelSize();
    while (prontoSize > kSmallestPixelSize && !threeLinesFit(PixelFont(font(), prontoSize)))
        --prontoSize;
    if (prontoSize != font().pixelSize())
        prontoBox_->setFont(PixelFont(font(), prontoSize));
}

void Main_form::placeOnScrollingPage()
{
    // The controls keep their fixed places on a page of the window's own
    // size, which scrolls when the window is smaller: on a small screen, or
    // at 150 or 200 % scaling, the window fits the screen and the codes and
    // the message line at its foot are a scroll away; a larger window shows
    // the page at its top left, as it always has. They are built on the
    // window and moved onto the page here, each keeping its place.
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    auto *scroll = new QScrollArea(this);
    pageScroll_ = scroll;
    auto *page = new QWidget(scroll);
    page_ = page;
    page->setObjectName(QStringLiteral("Page"));
    page->setFixedSize(kClientSize);
    for (QWidget *control : controls) {
        if (!control->isWindow())
            control->setParent(page);
    }
    scroll->setObjectName(QStringLiteral("PageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control, and the page scrolls to each.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // No larger than the screen's room, with a margin for the frame and
    // title bar that the desktop adds; a window too short for the page is
    // wider by its scroll bar, so that it scrolls one way only.
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    QSize size = kClientSize;
    if (size.height() > room.height())
        size.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(size.boundedTo(room));
}

void Main_form::setTabOrderAndFocus()
{
    // As a person works: the code or the numbers in, the codes out, then the
    // steps in between for whoever looks at them.
    const auto box = [this](int number) { return boxes_[static_cast<std::size_t>(number)]; };
    QList<QWidget *> order {convertProntoButton_, prontoBox_,           box(65), box(66), box(67),
                            variantChoice_,       convertDecimalButton_};
    for (int number : {57, 58, 63})
        order << box(number);
    order << tidyButton_ << decimalStepButton_ << timingStepButton_;
    for (int number = 2; number <= 47; ++number)
        order << box(number);
    for (int number : {48, 51, 52, 53, 50, 62, 49, 54, 55, 56, 64, 59, 60, 61})
        order << box(number);
    order << batchButton_ << keyPanelButton_;
    order << keyPanel_->focusOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    convertProntoButton_->setFocus(Qt::OtherFocusReason);
}

void Main_form::Load()
{
    instruction_->setText(
        tr("Copy the Pronto Discrete into this box and press the convert button. "
           "The resultant code for your PC programmable Sony remote will appear in "
           "the appropriate box. Cut and paste this into a text file for the "
           "remote."));
    for (std::string_view variant : conversion::kVariantNames)
        variantChoice_->addItem(QString::fromLatin1(variant.data(), qsizetype(variant.size())));
    // An editable combo box selects the first item added; start with none.
    variantChoice_->setCurrentIndex(-1);
    variantChoice_->clearEditText();
}

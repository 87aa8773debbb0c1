/*
 * Turns link, unlink and source requests given as text into the gestures of RouteEditor, and
 * reports a card's routing back as names, JSON or lines of text. A request first checks that the
 * edition has the controls, then resolves the texts to codes in the current card's layout, checks
 * that the two ends fit, and hands them to editor_ as a drag or a click. It returns nothing when
 * the routing is as asked, otherwise one message, which often lists the valid choices. The
 * reporting half reads the same model: State builds JSON from the card's routeTable rows and
 * placed boxes, and StateLines words that JSON. The names reported are the ones the requests
 * accept.
 */
#include "routing/RouteRequests.h"

#include "resources/Geometry.h"
#include "resources/JackNames.h"
#include "resources/StringTable.h"
#include "routing/HitTest.h"
#include "routing/RoutingModel.h"

#include <QJsonArray>
#include <algorithm>
#include <array>
#include <vector>

namespace routing {

namespace {

using card::JackLayout;

// The ports link and unlink take: the Inputs column top to bottom and MIDI 1
// beside it, numbered 1..6 in this order; then Output 3/4, by name only.
constexpr std::array<int, 7> kLinkPorts{jack::SpdifInPort, jack::Input12Port, jack::Input34Port,
                                        jack::Input56Port, jack::Input78Port, jack::Midi1Port,
                                        jack::Output34};
// Passed to FindJack as its limit, so "7" finds nothing although the list has seven entries. The
// limit cuts off the tail, so the port taken by name only has to stay last.
constexpr std::size_t kNumberedLinkPorts = 6;

// Used on both sides of a comparison, so case, outer blanks and runs of blanks make no difference:
// "  Input   1/2 " equals "input 1/2".
QString Normal(const QString& text)
{
    return text.simplified().toLower();
}

// CardJackName is null for a jack the layout lacks; fromLatin1 turns that into an empty string.
QString NameOf(JackLayout layout, int code)
{
    return QString::fromLatin1(geometry::CardJackName(layout, code));
}

// The jacks first..last the layout has, top to bottom and left to right at
// one height, as the page shows them.
std::vector<int> OnPage(JackLayout layout, int first, int last)
{
    // The order built here is also the numbering: FindJack takes a jack's place in this list as
    // its number, so a change of order changes what "2" means in a request.
    std::vector<int> codes;
    // Walks the codes as a plain integer range, so the jacks of one group need consecutive codes
    // between first and last. Codes without a name in this layout are left out and take no number.
    for (int code = first; code <= last; ++code)
        if (geometry::CardJackName(layout, code))
            codes.push_back(code);
    // Jacks count as one row only when their tops are exactly equal; otherwise height alone
    // decides. Two at the same spot keep their code order.
    std::ranges::stable_sort(codes, [layout](int a, int b) {
        const geometry::Rect ra = geometry::CardJackRect(layout, a);
        const geometry::Rect rb = geometry::CardJackRect(layout, b);
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return codes;
}

std::vector<int> OutputPorts(JackLayout layout)
{
    return OnPage(layout, jack::SpdifOutPort, jack::Output78);
}

std::vector<int> Sources(JackLayout layout)
{
    return OnPage(layout, jack::ExtMixer, jack::WaveSpdifOut);
}

// A source row's value by the source's name; empty for a value the sources
// column does not show.
QString SourceName(JackLayout layout, int source)
{
    // The range check comes first because CardJackName would also name jacks that are not sources.
    return source >= jack::ExtMixer && source <= jack::WaveSpdifOut ? NameOf(layout, source)
                                                                    : QString();
}

QStringList NamesOf(JackLayout layout, const std::vector<int>& codes)
{
    QStringList names;
    for (int code : codes)
        names << NameOf(layout, code);
    return names;
}

QString Listed(const QStringList& names)
{
    return names.join(QStringLiteral(", "));
}

// The jack a text names among codes: its name, or its place 1..numbered in
// the list; 0 for none.
int FindJack(const QString& text, JackLayout layout, const std::vector<int>& codes,
             std::size_t numbered)
{
    // Names are tried before places, so a jack whose own name is a number wins over the jack at
    // that place.
    const QString wanted = Normal(text);
    for (int code : codes)
        if (Normal(NameOf(layout, code)) == wanted)
            return code;
    // With numbered 6, "2" gives codes[1], while "0", "-1" and "7" give 0. The smaller of numbered
    // and the list's size is the bound, so a short list is not read past its end. Since 0 means
    // none, no jack in codes may have the code 0.
    bool isNumber = false;
    const int n = wanted.toInt(&isNumber);
    if (isNumber && n >= 1 && static_cast<std::size_t>(n) <= std::min(numbered, codes.size()))
        return codes[static_cast<std::size_t>(n - 1)];
    return 0;
}

// The list does not depend on the layout, so a port keeps its number from card to card.
std::vector<int> LinkPorts()
{
    return {kLinkPorts.begin(), kLinkPorts.end()};
}

QString KindName(int kind)
{
    // The kind's display name is the string resource whose id is in picture; an unknown kind gives
    // an empty name.
    const geometry::BoxKindInfo* info = geometry::FindBoxKind(kind);
    return info ? res::LoadString(info->picture) : QString();
}

// Kinds whose number the user chooses show it on the box.
bool ShowsNumber(int kind)
{
    const geometry::BoxKindInfo* info = geometry::FindBoxKind(kind);
    return info && info->fixedNumber < 0;
}

// The box's jacks, left to right and MIDI last, by index 0..4.
std::vector<int> JacksOf(int kind)
{
    // Indexes without a name are skipped, so a place in this list is not the jack index: for a
    // kind with jacks 0, 1 and 4, the third entry is 4.
    std::vector<int> jacks;
    for (int index = 0; index <= 4; ++index)
        if (geometry::BoxJackName(kind, index))
            jacks.push_back(index);
    return jacks;
}

// The pointers lead into model.boxSlots and hold only while those slots stay where they are. Boxes
// come in boxRow order, those on the same row in slot order. The card must be a valid table index,
// as it is used unchecked.
std::vector<const BoxView*> PlacedBoxes(const RoutingModel& model, int card)
{
    std::vector<const BoxView*> boxes;
    for (const BoxView& box : model.boxSlots[static_cast<std::size_t>(card)])
        if (box.IsPlaced())
            boxes.push_back(&box);
    std::ranges::stable_sort(boxes, {}, &BoxView::boxRow);
    return boxes;
}

// Cards count from 0 in the tables and from 1 in text.
QString CardText(int card)
{
    return QStringLiteral("card %1").arg(card + 1);
}

QString BoxList(const std::vector<const BoxView*>& boxes, int card)
{
    if (boxes.empty())
        return CardText(card) + QStringLiteral(" has no boxes");
    QStringList names;
    for (const BoxView* box : boxes)
        names << BoxLabel(*box);
    return QStringLiteral("the boxes are ") + Listed(names);
}

// Either box and jackIndex are set and error is empty, or box is null and error says why. Callers
// test box.
struct BoxJack
{
    const BoxView* box = nullptr;
    int jackIndex = -1;
    QString error;
};

// "Kind [number] jack": the kind's name, the number the box shows (optional
// while one box of the kind is on the card), the jack's name or number.
BoxJack FindBoxJack(const QString& text, const std::vector<const BoxView*>& boxes, int card)
{
    // Matched without regard to case, told back as given.
    const QString given = text.simplified();
    // Lower-casing leaves the positions alone, so a length measured in wanted can be used to cut
    // given, which keeps the user's spelling for the messages.
    const QString wanted = given.toLower();
    const auto noBox = [&](const QString& name) {
        return BoxJack{nullptr, -1,
                       QStringLiteral("no box \"%1\" on %2; %3")
                           .arg(name, CardText(card), BoxList(boxes, card))};
    };
    int kind = 0;
    QString rest;
    // The loop runs on after a match and the last one wins, so a kind whose name starts with
    // another kind's whole name has to come after it in BoxKinds. The blank in the test keeps a
    // name from matching the start of a longer word.
    for (const geometry::BoxKindInfo& info : geometry::BoxKinds()) {
        const QString name = Normal(res::LoadString(info.picture));
        if (wanted == name || wanted.startsWith(name + QLatin1Char(' '))) {
            kind = info.kind;
            rest = given.mid(name.size()).trimmed();
        }
    }
    if (kind == 0)
        return noBox(given);

    std::optional<int> number;
    // A number counts as the box's only if something follows it. After the kind, "2 1" means box
    // 2, jack 1, whereas "2" alone stays in rest and is read as jack 2.
    if (const qsizetype space = rest.indexOf(QLatin1Char(' ')); space > 0) {
        bool isNumber = false;
        const int n = rest.left(space).toInt(&isNumber);
        if (isNumber) {
            number = n;
            rest = rest.mid(space + 1);
        }
    }
    std::vector<const BoxView*> candidates;
    // A kind that shows no number matches only when none was given, so a number typed for it ends
    // in the "no box" message.
    for (const BoxView* box : boxes)
        if (box->kind == kind && (!number || (ShowsNumber(kind) && box->boxNumber == *number)))
            candidates.push_back(box);
    if (candidates.empty())
        return noBox(number ? KindName(kind) + QLatin1Char(' ') + QString::number(*number)
                            : KindName(kind));
    // Several are left when no number was given, or when boxes of the kind share the number. The
    // request is turned down rather than settled on the first one.
    if (candidates.size() > 1) {
        QStringList names;
        for (const BoxView* box : candidates)
            names << BoxLabel(*box);
        return {nullptr, -1,
                QStringLiteral("more than one box \"%1\" on %2; name one by its number: %3")
                    .arg(number ? names.front() : KindName(kind), CardText(card), Listed(names))};
    }

    const BoxView& box = *candidates.front();
    const std::vector<int> jacks = JacksOf(kind);
    QStringList jackNames;
    for (int index : jacks)
        jackNames << QString::fromLatin1(geometry::BoxJackName(kind, index));
    // jackNames was filled in the order of jacks, so i stands for the same jack in both. Names go
    // before numbers here too.
    for (std::size_t i = 0; i < jacks.size(); ++i)
        if (Normal(jackNames[static_cast<qsizetype>(i)]) == Normal(rest))
            return {&box, jacks[i], {}};
    // The number is a place among the jacks the box has, translated through jacks: with jacks 0, 1
    // and 4, "3" gives index 4.
    bool isNumber = false;
    const int n = rest.toInt(&isNumber);
    if (isNumber && n >= 1 && static_cast<std::size_t>(n) <= jacks.size())
        return {&box, jacks[static_cast<std::size_t>(n - 1)], {}};
    const QString problem = rest.isEmpty()
                                ? QStringLiteral("\"%1\" names no jack").arg(given)
                                : QStringLiteral("no jack \"%1\" on %2").arg(rest, BoxLabel(box));
    return {nullptr, -1,
            QStringLiteral("%1; the jacks of %2 are %3")
                .arg(problem, BoxLabel(box), Listed(jackNames))};
}

// Nothing for a gesture that went through, the card's refusal on one line
// for one a refused clock change abandoned.
std::optional<QString> Done(bool gestureWentThrough)
{
    // The editor's gestures are false only for a refused clock change, so this one message covers
    // each false. A request that is wrong in another way has to be turned down before the gesture.
    if (gestureWentThrough)
        return std::nullopt;
    return res::LoadString(res::kStrDriversInUse).simplified();
}

// The name of the box jack a link row's value ends at; empty for no placed box.
QString LinkName(const RoutingModel& model, int card, int link, int jackIndex)
{
    // A link of 0 means none and is not looked up. The slot found may hold no placed box, which
    // also counts as no link.
    const BoxView* box = link != 0 ? model.SlotOfLink(card, link) : nullptr;
    return box && box->IsPlaced() ? BoxJackLabel(*box, jackIndex) : QString();
}

QJsonValue NameOrNull(const QString& name)
{
    return name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name);
}

} // namespace

// FindBoxJack reads this form back: the number appears just for the kinds where it accepts one.
QString BoxLabel(const BoxView& box)
{
    const QString kind = KindName(box.kind);
    return ShowsNumber(box.kind) ? kind + QLatin1Char(' ') + QString::number(box.boxNumber) : kind;
}

QString BoxJackLabel(const BoxView& box, int jackIndex)
{
    const char* name = geometry::BoxJackName(box.kind, jackIndex);
    return name ? BoxLabel(box) + QLatin1Char(' ') + QString::fromLatin1(name) : BoxLabel(box);
}

// editor_ keeps references to all four objects, so they have to outlive this one.
RouteRequests::RouteRequests(const card::CardApi& ctl, card::CardContext& cards,
                             RoutingModel& model, platform::PanelShell& shell)
    : cards_(cards), model_(model), editor_(ctl, cards, model, shell, RouteEditor::Refusal::Silent)
{
}

// Link and unlink pass true, source passes false, so an edition without boxes still takes source.
// The missing page is tested first because it rules out all three.
std::optional<QString> RouteRequests::LackedControl(bool needsBoxes) const
{
    const card::Edition& edition = cards_.Traits();
    if (!edition.hasWirefieldPage)
        return QStringLiteral("%1 has no Wirefield page: its edition takes no link, unlink or "
                              "source")
            .arg(CardText(cards_.currentCard));
    if (needsBoxes && edition.boxlessEdition)
        return QStringLiteral("%1 has no boxes: its edition shows the ADAT buttons in their "
                              "place and takes no link or unlink; source applies")
            .arg(CardText(cards_.currentCard));
    return std::nullopt;
}

// The edition is checked before the text is looked up, so a card without the controls says so
// instead of calling the port unknown. The result holds either an error or a code other than 0.
RouteRequests::LinkPort RouteRequests::ChooseLinkPort(const QString& port) const
{
    if (std::optional<QString> lacked = LackedControl(true))
        return {0, lacked};
    const int c = cards_.currentCard;
    const int code = FindJack(port, geometry::LayoutForCardKind(cards_.cardKind), LinkPorts(),
                              kNumberedLinkPorts);
    if (code == 0)
        return {0, QStringLiteral("no input port \"%1\" on %2; the input ports are %3")
                       .arg(port.simplified(), CardText(c), Listed(Names(c).ports))};
    return {code, std::nullopt};
}

// The row holds the link code of a box, or 0. It names the box only; which of its jacks is meant
// follows from the port.
int RouteRequests::LinkOf(int port) const
{
    return model_.routeTable[static_cast<std::size_t>(cards_.currentCard)]
                            [static_cast<std::size_t>(LinkRowOfPort(port))];
}

// Resolves both ends, makes sure they fit, then plays the drag from the card port onto the box.
std::optional<QString> RouteRequests::Link(const QString& port, const QString& boxJack)
{
    const LinkPort chosen = ChooseLinkPort(port);
    if (chosen.error)
        return chosen.error;
    const int code = chosen.code;
    const int c = cards_.currentCard;
    const JackLayout layout = geometry::LayoutForCardKind(cards_.cardKind);
    const std::vector<const BoxView*> boxes = PlacedBoxes(model_, c);
    const BoxJack target = FindBoxJack(boxJack, boxes, c);
    if (!target.box)
        return target.error;
    const bool masterOnInput12 = model_.MasterOnInput12(c);
    // For a given port and box kind there is a single fitting jack, or a negative index for none,
    // and where the master sits can change it. The jack named has to be that one, because the link
    // code sent below carries only the box's slot and a wrong jack would be lost without a word.
    if (FittingBoxJack(code, target.box->kind, masterOnInput12) != target.jackIndex) {
        QStringList fitting;
        // Goes through all placed boxes, not just the one named, so the message offers each jack
        // that could be named for this port.
        for (const BoxView* box : boxes)
            if (const int index = FittingBoxJack(code, box->kind, masterOnInput12); index >= 0)
                fitting << BoxJackLabel(*box, index);
        const QString choices = fitting.isEmpty()
                                    ? QStringLiteral("no jack on %1 fits it").arg(CardText(c))
                                    : QStringLiteral("the jacks that fit %1 are %2")
                                          .arg(NameOf(layout, code), Listed(fitting));
        return QStringLiteral("%1 does not fit %2; %3")
            .arg(BoxJackLabel(*target.box, target.jackIndex), NameOf(layout, code), choices);
    }
    const int link = LinkCode(target.box->slot);
    // A second drag onto the same jack would take the link away again.
    if (LinkOf(code) == link)
        return std::nullopt;
    return Done(editor_.DropFromCardJack(code, link));
}

std::optional<QString> RouteRequests::Unlink(const QString& port)
{
    const LinkPort chosen = ChooseLinkPort(port);
    if (chosen.error)
        return chosen.error;
    const int link = LinkOf(chosen.code);
    // The click is sent only when the port's link ends at a placed box. An unlinked port is
    // already as asked, so the request succeeds without a gesture and can be repeated.
    const BoxView* box = link != 0 ? model_.SlotOfLink(cards_.currentCard, link) : nullptr;
    if (!box || !box->IsPlaced())
        return std::nullopt;
    return Done(editor_.ClickCardJack(chosen.code));
}

// Resolves both names against the current layout and plays a drag between the two card jacks,
// output first. Unlike the link ports, all outputs and sources can be given by number.
std::optional<QString> RouteRequests::Source(const QString& output, const QString& source)
{
    if (std::optional<QString> lacked = LackedControl(false))
        return lacked;
    const int c = cards_.currentCard;
    const JackLayout layout = geometry::LayoutForCardKind(cards_.cardKind);
    const std::vector<int> outputs = OutputPorts(layout);
    const int port = FindJack(output, layout, outputs, outputs.size());
    if (port == 0)
        return QStringLiteral("no output port \"%1\" on %2; the output ports are %3")
            .arg(output.simplified(), CardText(c), Listed(NamesOf(layout, outputs)));
    const std::vector<int> sources = Sources(layout);
    const int chosen = FindJack(source, layout, sources, sources.size());
    if (chosen == 0)
        return QStringLiteral("no source \"%1\" on %2; the sources are %3")
            .arg(source.simplified(), CardText(c), Listed(NamesOf(layout, sources)));
    // The gesture's false stands for a refused clock, so it could not report a source that does
    // not feed the output. That is settled here, with the sources that would.
    if (!SourceFeeds(port, chosen)) {
        QStringList feeding;
        for (int code : sources)
            if (SourceFeeds(port, code))
                feeding << NameOf(layout, code);
        return QStringLiteral("%1 does not feed %2; the sources that feed %2 are %3")
            .arg(NameOf(layout, chosen), NameOf(layout, port), Listed(feeding));
    }
    return Done(editor_.DropFromCardJack(port, chosen));
}

// Fills the lists in stages: all stay empty for an invalid index or an edition without the page,
// and ports and boxJacks stay empty for an edition without boxes. An empty list therefore means
// that part of the request does not apply, or that no box is placed.
RouteNames RouteRequests::Names(int card) const
{
    RouteNames names;
    const card::Edition& edition = cards_.Traits();
    if (!card::CardContext::IsTableIndex(card) || !edition.hasWirefieldPage)
        return names;
    const JackLayout layout = geometry::LayoutForCardKind(cards_.cardKind);
    names.outputs = NamesOf(layout, OutputPorts(layout));
    names.sources = NamesOf(layout, Sources(layout));
    if (edition.boxlessEdition)
        return names;
    names.ports = NamesOf(layout, LinkPorts());
    for (const BoxView* box : PlacedBoxes(model_, card))
        for (int index : JacksOf(box->kind))
            names.boxJacks << BoxJackLabel(*box, index);
    return names;
}

QJsonObject RouteRequests::State(int card) const
{
    QJsonObject state;
    state[QStringLiteral("card")] = card + 1;
    // The index test also guards the routeTable and boxSlots accesses below. When page is false
    // the object ends with the card number and this flag, so readers have to look at the flag
    // before the arrays.
    const bool page = card::CardContext::IsTableIndex(card) && cards_.Traits().hasWirefieldPage;
    state[QStringLiteral("wirefieldPage")] = page;
    if (!page)
        return state;
    const JackLayout layout = geometry::LayoutForCardKind(cards_.cardKind);
    const RouteRows& rows = model_.routeTable[static_cast<std::size_t>(card)];

    QJsonArray outputs;
    for (int port : OutputPorts(layout)) {
        QJsonObject output;
        output[QStringLiteral("port")] = NameOf(layout, port);
        // A row value outside the sources column becomes null rather than the name of some other
        // jack.
        output[QStringLiteral("source")] =
            NameOrNull(SourceName(layout, rows[static_cast<std::size_t>(SourceRow(port))]));
        // Only Output 3/4 can be linked to a box as well as fed by a source. Its link key is
        // present even when null; the other outputs have no such key.
        if (port == jack::Output34)
            output[QStringLiteral("link")] =
                NameOrNull(LinkName(model_, card, rows[Outpu2B], kRearJackIndex));
        outputs.append(output);
    }
    state[QStringLiteral("outputs")] = outputs;

    QJsonArray inputs;
    // Each entry ties an input port to its row and to the box jack a link from it ends at, as the
    // row itself holds just the box.
    for (const InputLink& input : kInputLinks) {
        QJsonObject port;
        port[QStringLiteral("port")] = NameOf(layout, input.port);
        port[QStringLiteral("link")] = NameOrNull(
            LinkName(model_, card, rows[static_cast<std::size_t>(input.row)], input.jackIndex));
        inputs.append(port);
    }
    state[QStringLiteral("inputs")] = inputs;

    QJsonArray boxes;
    for (const BoxView* box : PlacedBoxes(model_, card)) {
        QJsonObject entry;
        entry[QStringLiteral("kind")] = KindName(box->kind);
        // Null for kinds that show no number, so that the field agrees with the label in name.
        entry[QStringLiteral("number")] =
            ShowsNumber(box->kind) ? QJsonValue(box->boxNumber) : QJsonValue(QJsonValue::Null);
        entry[QStringLiteral("name")] = BoxLabel(*box);
        entry[QStringLiteral("row")] = box->boxRow;
        QStringList linked;
        const int link = LinkCode(box->slot);
        // Several rows can end at the same jack, so a name is added once. A jack index this kind
        // has no name for is passed over.
        const auto add = [&](int jackIndex) {
            const QString name = QString::fromLatin1(geometry::BoxJackName(box->kind, jackIndex));
            if (!name.isEmpty() && !linked.contains(name))
                linked << name;
        };
        // Finds the box's links in reverse: each row holding this box's code adds the jack its
        // port ends at. The Output 3/4 row is not among the input links and is checked separately
        // below.
        for (const InputLink& input : kInputLinks)
            if (rows[static_cast<std::size_t>(input.row)] == link)
                add(input.jackIndex);
        if (rows[Outpu2B] == link)
            add(kRearJackIndex);
        entry[QStringLiteral("linked")] = QJsonArray::fromStringList(linked);
        boxes.append(entry);
    }
    state[QStringLiteral("boxes")] = boxes;
    return state;
}

// Works from State's JSON alone, so a key renamed there has to be renamed here as well.
QStringList RouteRequests::StateLines(int card) const
{
    const QJsonObject state = State(card);
    if (!state[QStringLiteral("wirefieldPage")].toBool())
        return {CardText(card) + QStringLiteral(" has no Wirefield page")};
    // Null marks a port without a source or link, worded as "none".
    const auto text = [](const QJsonValue& name) {
        return name.isNull() ? QStringLiteral("none") : name.toString();
    };
    QStringList lines;
    for (const QJsonValue& value : state[QStringLiteral("outputs")].toArray()) {
        const QJsonObject output = value.toObject();
        QString line = QStringLiteral("output %1: %2")
                           .arg(output[QStringLiteral("port")].toString(),
                                text(output[QStringLiteral("source")]));
        // Both tests are needed: a missing key reads as undefined, which isNull does not report as
        // null, and would add "linked to" with no name after it.
        if (output.contains(QStringLiteral("link")) && !output[QStringLiteral("link")].isNull())
            line += QStringLiteral(", linked to ") + output[QStringLiteral("link")].toString();
        lines << line;
    }
    for (const QJsonValue& value : state[QStringLiteral("inputs")].toArray()) {
        const QJsonObject input = value.toObject();
        lines << QStringLiteral("input %1: %2")
                     .arg(input[QStringLiteral("port")].toString(),
                          text(input[QStringLiteral("link")]));
    }
    // Box lines follow State's order, by row on the page. A box with two linked jacks A and B ends
    // in "A, B linked", one without links in "nothing linked".
    for (const QJsonValue& value : state[QStringLiteral("boxes")].toArray()) {
        const QJsonObject box = value.toObject();
        QStringList linked;
        for (const QJsonValue& jack : box[QStringLiteral("linked")].toArray())
            linked << jack.toString();
        lines << QStringLiteral("box %1: %2")
                     .arg(box[QStringLiteral("name")].toString(),
                          linked.isEmpty() ? QStringLiteral("nothing linked")
                                           : Listed(linked) + " linked");
    }
    return lines;
}

} // namespace routing

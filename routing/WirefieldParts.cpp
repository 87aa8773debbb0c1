/*
 * Lists what a user can press on the current card's page. The card's request state is first turned
 * into two tables of links by name; then the card's jacks, the placed boxes' jacks and the buttons
 * are appended in that order. Each jack looks up its own label in a table, so a label has to match
 * the state's spelling exactly, or the jack reads as not linked.
 */
#include "routing/WirefieldParts.h"

#include "resources/JackNames.h"
#include "resources/ResourceIds.h"
#include "routing/RouteRequests.h"
#include "routing/RouteTable.h"
#include "routing/RoutingModel.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

namespace routing {
namespace {

// The ADAT buttons' pictures that print their captions, in geometry::AdatButton order.
constexpr std::array<int, geometry::kAdatButtonCount> kAdatCaptionPictures{
    res::kAdatInternal, res::kAdatAdat, res::kAdatSpdif, res::kAdatMasterPressed,
    res::kAdatSlavePressed};

// Each jack's links, by its name, in the state's order: an output port's
// source and link, a source's outputs, an input port's box jack, a box
// jack's ports. A source and an input port may share a name, so they are kept apart.
struct Links
{
    QHash<QString, QStringList> ofPort;   // output and input ports, box jacks
    QHash<QString, QStringList> ofSource; // sources
};

// Most links are filed in both directions. An output with port P, source S and link B gives P the
// list S, B, while S and B each gain P.
Links LinksOf(const QJsonObject& state)
{
    Links links;
    const auto link = [](QHash<QString, QStringList>& table, const QString& from,
                         const QJsonValue& to) {
        // An empty target adds nothing, so a name without links has no entry and later yields an
        // empty list.
        if (!to.isNull() && !to.toString().isEmpty())
            table[from] << to.toString();
    };
    for (const QJsonValue& value : state[QStringLiteral("outputs")].toArray()) {
        const QJsonObject output = value.toObject();
        const QString port = output[QStringLiteral("port")].toString();
        link(links.ofPort, port, output[QStringLiteral("source")]);
        // An output without a source files its port under the empty name here, because only the
        // target is tested for being empty.
        link(links.ofSource, output[QStringLiteral("source")].toString(), port);
        link(links.ofPort, port, output[QStringLiteral("link")]);
        link(links.ofPort, output[QStringLiteral("link")].toString(), port);
    }
    for (const QJsonValue& value : state[QStringLiteral("inputs")].toArray()) {
        const QJsonObject input = value.toObject();
        const QString port = input[QStringLiteral("port")].toString();
        link(links.ofPort, port, input[QStringLiteral("link")]);
        link(links.ofPort, input[QStringLiteral("link")].toString(), port);
    }
    return links;
}

QString LinkText(const QStringList& linked)
{
    return linked.isEmpty() ? QStringLiteral("not linked")
                            : QStringLiteral("linked to ") + linked.join(QStringLiteral(", "));
}

// The range test relies on the source codes lying together between these two; a source code added
// outside them would be looked up among the ports.
bool IsSource(int code)
{
    return code >= jack::ExtMixer && code <= jack::WaveSpdifOut;
}

} // namespace

std::vector<WirefieldPart>
WirefieldParts(const RouteRequests& requests, const RoutingModel& model,
               const card::CardContext& cards,
               const std::array<geometry::Rect, geometry::kAdatButtonCount>& adatButtonRect)
{
    std::vector<WirefieldPart> parts;
    const card::Edition& edition = cards.Traits();
    if (!edition.hasWirefieldPage)
        return parts;
    const int card = cards.currentCard;
    const Links links = LinksOf(requests.State(card));
    const geometry::JackLayout layout = geometry::LayoutForCardKind(cards.cardKind);

    // A jack without a name or with an empty rectangle in this layout is left out.
    for (const geometry::CardJack& jack : geometry::CardJacks(layout)) {
        const char* name = geometry::CardJackName(layout, jack.code);
        if (name == nullptr || jack.rect.IsEmpty())
            continue;
        const QString label = QString::fromLatin1(name);
        const QStringList linked =
            (IsSource(jack.code) ? links.ofSource : links.ofPort).value(label);
        parts.push_back({label, LinkText(linked), jack.rect, true});
    }

    // Pointers are sorted rather than the boxes, so the model's slots keep their order. The sort
    // is stable: boxes on the same row stay in slot order.
    std::vector<const BoxView*> boxes;
    for (const BoxView& box : model.boxSlots[static_cast<std::size_t>(card)])
        if (box.IsPlaced())
            boxes.push_back(&box);
    std::ranges::stable_sort(boxes, {}, &BoxView::boxRow);
    // Indexes 0 to 3 are the audio jacks and 4 is the MIDI jack; a kind that lacks one returns no
    // name for it.
    for (const BoxView* box : boxes)
        for (int index = 0; index <= 4; ++index) {
            if (geometry::BoxJackName(box->kind, index) == nullptr)
                continue;
            const QString label = BoxJackLabel(*box, index);
            const geometry::Rect rect =
                index < 4 ? box->jacks.audio[static_cast<std::size_t>(index)] : box->jacks.midi;
            parts.push_back({label, LinkText(links.ofPort.value(label)), rect, true});
        }

    // Buttons get an empty description and keep the default jack = false; an empty rectangle means
    // the button is not listed.
    const auto button = [&parts](int picture, const geometry::Rect& rect) {
        if (!rect.IsEmpty())
            parts.push_back({QString::fromLatin1(geometry::PictureCaption(picture)), {}, rect});
    };
    if (edition.hasResetButton)
        button(res::kResetButton, geometry::kResetButton);
    if (edition.hasDefaultButton)
        button(res::kDefaultButtonPressed, geometry::kDefaultButton);
    // Rectangles and caption pictures are paired by index, so both arrays must keep the same
    // button order.
    if (edition.boxlessEdition)
        for (std::size_t i = 0; i < adatButtonRect.size(); ++i)
            button(kAdatCaptionPictures[i], adatButtonRect[i]);
    return parts;
}

} // namespace routing

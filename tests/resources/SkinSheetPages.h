#pragma once

// The pages of the skin sheet, each put together from the skin's pictures at
// the places the geometry gives, in some state worth seeing.
#include <QImage>

namespace skinsheet {

// Wirefield (SkinSheetRoutingPages.cpp): with boxes, without, and the DVD,
// ADAT and kind 6 editions.
QImage RoutingGeneral();
QImage RoutingNarrow();
QImage RoutingDvd();
QImage RoutingAdat();
QImage RoutingKind6();

// The other pages (SkinSheetOtherPages.cpp): the Mixer page of a card kind,
// DVD Output, Hardware Settings.
QImage Mixer(int cardKind);
QImage DvdPage();
QImage HardwarePage();

} // namespace skinsheet

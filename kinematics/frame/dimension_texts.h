// The texts that the dimension screens of the kinematics units share.
#pragma once

#include <string_view>

namespace kinframe {

// Screen lines kept as whole constants, so that units showing the same wording share one copy.
// Some capitals here are Latin letters that look like Cyrillic ones, so a search typed in Cyrillic
// can miss this heading.
inline constexpr std::string_view kDimensionsHeading = "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX";
inline constexpr std::string_view kSignsCount =
    "Внимание: координаты точек механизма задаются с учетом их знака";
// Continues the sentence of kSignsCount, hence the small first letter; choose the O or A form
// together with kPivotO or kPivotA, so that both lines name the same origin.
inline constexpr std::string_view kOriginAtO =
    "в декартовой системе, начало которой совпадает с осью O вращения кривошипа 1,";
inline constexpr std::string_view kOriginAtA =
    "в декартовой системе, начало которой совпадает с осью A вращения кривошипа 1,";
inline constexpr std::string_view kPivotO =
    "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0.";
inline constexpr std::string_view kPivotA =
    "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0.";
// Closes the sentence that kSignsCount begins.
inline constexpr std::string_view kAbsoluteLengths =
    "а длины звеньев задаются в абсолютном значении величин.";
// The same line with the blank some screens end it with.
inline constexpr std::string_view kAbsoluteLengthsBlank =
    "а длины звеньев задаются в абсолютном значении величин. ";
inline constexpr std::string_view kDimensionsDone = "Ввод размеров механизма закончен.";
inline constexpr std::string_view kCorrectThem = "Будете их корректировать? (Y/N) ";
inline constexpr std::string_view kCorrectEntered = "Будете корректировать введенные размеры? (Y/N) ";

}  // namespace kinframe

#pragma once

#include <optional>

// The figures of a soft-cone result line, kept apart from the window so that they can be checked
// on their own.
namespace HasilSoftConesRules {

// Net weight of the wound cones: the gross weight less the crates (their count times the weight
// of one crate) and the springs (one per piece). Nothing without pieces. Rounded to 4 decimals,
// the precision of every stock figure, so that no floating-point dust reaches the ledger.
double netWeight(double gross, double crateWeight, double crates, double pieces, double spring);

// Net kilograms per piece, when there are net kilograms and pieces.
std::optional<double> ratio(double net, double pieces);

// Net kilograms in percent of what the spindles used can make (kps per spindle), when both are
// known.
std::optional<double> efficiency(double net, double kps, double spindles);

// What the pieces should weigh by the item's standard piece weight.
double standardWeight(double pieceWeight, double pieces);

// How far the net weight is from the standard, in percent of the standard; only against a
// standard above zero.
std::optional<double> deviation(double net, double standard);

} // namespace HasilSoftConesRules

/*
 * Computes the figures of a soft-cone result line: net weight, net kilograms per piece,
 * efficiency, standard weight and deviation. Each optional result stays empty when its divisor
 * would be zero or not positive.
 */
#include "production/HasilSoftConesRules.h"

#include <cmath>

namespace HasilSoftConesRules {

double netWeight(double gross, double crateWeight, double crates, double pieces, double spring) {
    if (pieces == 0)
        return 0;
    const double net = gross - crateWeight * crates - pieces * spring;
    // Example: 42.00004 kg becomes round(420000.4) / 10000 = 42.0.
    return std::round(net * 10000) / 10000;
}

std::optional<double> ratio(double net, double pieces) {
    if (net > 0 && pieces != 0)
        return net / pieces;
    return std::nullopt;
}

std::optional<double> efficiency(double net, double kps, double spindles) {
    if (spindles > 0 && kps > 0)
        return net * 100 / (kps * spindles);
    return std::nullopt;
}

double standardWeight(double pieceWeight, double pieces) {
    return pieceWeight * pieces;
}

std::optional<double> deviation(double net, double standard) {
    if (standard > 0)
        return (net - standard) * 100 / standard;
    return std::nullopt;
}

} // namespace HasilSoftConesRules

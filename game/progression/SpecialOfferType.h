/*
 * Names the kinds of offer; GetOfferType returns GoldPack or Environment.
 */
#pragma once

namespace Quillon {

enum class SpecialOfferType { None = 0, GoldPack = 1, Environment = 2 };

}  // namespace Quillon

/*
 * Gives the abstract filler base its out-of-line virtual destructor.
 */
#include "sdai/HxDAISchemaFiller.h"

namespace HxDAI {

SchemaFiller::~SchemaFiller() = default;

}  // namespace HxDAI

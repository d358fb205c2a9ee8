/*
 * Gives error codes and message texts as separate constants, which a thrower passes together with
 * the name of the operation, as the model's access checks do with DaiException.
 */
#pragma once
// ISO 10303-22 error codes and the exact texts the run-time and the schema
// modules report with them. Trailing blanks are part of some texts.

namespace HxDAI {
namespace Errors {

// Unscoped with a fixed underlying type, so a code converts to unsigned int without a cast.
enum Code : unsigned int {
  // checkWriteAccess reports this for a closed model too, whereas Model::checkReadWrite tests for
  // no access first and reports 190.
  kModelAccessNotReadWrite = 180,
  kModelAccessNotDefined = 190,
  kFunctionNotAvailable = 270,
  kAggregateInstanceNotExist = 380,
  kAggregateInstanceInvalid = 390,
  kAggregateInstanceEmpty = 400,
  kValueTypeInvalid = 440,
  kCurrentMemberNotDefined = 460,
  kIndexInvalid = 470,
  kUnderlyingSystemError = 1000,
};

constexpr const char* kTextModelAccessNotReadWrite = "SDAI-model access not read-write";
constexpr const char* kTextModelAccessNotDefined = "SDAI-model access not defined";
constexpr const char* kTextExpressionNotSupported = "Expression evaluation not supported ";
// Differs from the text above only by lacking the trailing blank, so the two can't be merged.
constexpr const char* kTextExpressionNotSupportedIterator = "Expression evaluation not supported";
constexpr const char* kTextAggregateInstanceNotExist = "Aggregate instance does not exist.";
constexpr const char* kTextAggregateInstanceInvalid = "Aggregate instance invalid";
constexpr const char* kTextAggregateNotList = "The aggregate instance is not a list";
constexpr const char* kTextAggregateInstanceEmpty = "Aggregate instance is empty";
constexpr const char* kTextValueTypeInvalid = "Value type invalid ";
constexpr const char* kTextCurrentMemberNotDefined = "Current member is not defined";
constexpr const char* kTextIndexInvalid = "Index invalid ";
constexpr const char* kTextUnderlyingSystemError = "Underlying system error";

}  // namespace Errors
}  // namespace HxDAI

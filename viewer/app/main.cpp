/*
 * Hands the whole run to ApplicationStartup, whose result becomes the exit code.
 */
#include "app/ApplicationStartup.h"

int main(int argc, char** argv)
{
  return ApplicationStartup::run(argc, argv);
}

// A shared library in the module folder that is no kit module: it lacks the exports.
extern "C" __attribute__((visibility("default"))) int kitTestNotAModule()
{
  return 1;
}

// Placeholder so the support library always has a translation unit; helpers live beside it.
namespace daventor_test {
int SupportLinked() { return 1; }
}

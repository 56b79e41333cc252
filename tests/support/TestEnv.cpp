// Keeps the support library from being empty whatever helpers live beside it.
namespace daventor_test {
int SupportLinked();
int SupportLinked()
{
    return 1;
}
} // namespace daventor_test

// Keeps the sdk library non-empty while its stand-ins arrive one by one.
namespace sdk
{
int SdkLibraryAnchor = 0;
}

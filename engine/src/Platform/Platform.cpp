// Placeholder until the platform layer lands.
namespace Platform { int placeholder = 0; }

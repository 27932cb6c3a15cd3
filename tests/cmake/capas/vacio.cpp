// Defines an empty function with no effect when it is called.
void vacio() {}

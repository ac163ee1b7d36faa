"""Private desktop sessions for zelqorin's tests, and the waiting and checking every test does."""

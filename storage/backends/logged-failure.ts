/** Runs a host call; a failure is logged with the given line and raised unchanged. */
export async function withLoggedFailure<Result>(logLine: string, call: () => Promise<Result>): Promise<Result> {
  try {
    return await call();
  } catch (error) {
    console.error(logLine, error);
    throw error;
  }
}

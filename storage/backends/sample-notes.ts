/** The notes a fresh test folder starts with, newest first. */
export const SAMPLE_NOTES: ReadonlyArray<{ name: string; text: string }> = [
  {
    name: '2025-01-02 Welcome to Jotlings.md',
    text: `# Welcome to Jotlings

This is a test note loaded from localStorage.

- Notes are plain markdown files named by date and title
- Search finds words in titles and bodies as you type
- Changes are saved automatically while you write

Click this note to edit it and see your changes kept.
`,
  },
  {
    name: '2025-01-01 Getting Started.md',
    text: `# Getting Started

1. Create a note with the + button
2. Edit a note by clicking it
3. Search your notes with Cmd+K
4. Press ? to see the keyboard shortcuts
`,
  },
  {
    name: '2024-12-31 Sample Note.md',
    text: `# Sample Note

This sentence is here for testing search highlighting with a few distinctive words.

- First item
- Second item
- Third item

> A block quote to check how quotes are rendered.

\`\`\`js
console.log('hello, jotlings');
\`\`\`
`,
  },
];

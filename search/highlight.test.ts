import { describe, expect, it } from 'vitest';
import { escapeHtml, highlightHtml, highlightTitle } from './highlight';

describe('highlightTitle', () => {
  it.each([
    ['the ampersand stays whole when the word is absent', 'Tom & Jerry', 'a', 'Tom &amp; Jerry'],
    ['blank query only escapes', '<b>"x"</b>', '   ', '&lt;b&gt;&quot;x&quot;&lt;/b&gt;'],
    ['earlier words win and keep the matched case', 'Market day', 'mark a', '<mark>Mark</mark>et d<mark>a</mark>y'],
    ['punctuation stays inside a word', 'foo-bar and foo', 'foo-bar', '<mark>foo-bar</mark> and foo'],
    ['a word is matched literally', 'a.b axb', 'a.b', '<mark>a.b</mark> axb'],
    ['occurrences do not overlap', 'aaa', 'aa', '<mark>aa</mark>a'],
    ['escaped inside and outside marks', 'a<b & c', '<b', 'a<mark>&lt;b</mark> &amp; c'],
    ['substring inside longer words', 'Notebook denote', 'NOTE', '<mark>Note</mark>book de<mark>note</mark>'],
    ['characters outside the basic plane stay whole', '😀 smile', '😀', '<mark>😀</mark> smile'],
  ])('%s', (_case, title, query, expected) => {
    expect(highlightTitle(title, query)).toBe(expected);
  });
});

describe('highlightHtml', () => {
  it.each([
    ['a reference is never cut by a mark', '<p>a &amp; b</p>', 'a', '<p><mark>a</mark> &amp; b</p>'],
    ['a reference matches the character it stands for', '<p>a &amp; b</p>', '&', '<p>a <mark>&amp;</mark> b</p>'],
    ['numeric references count as one character', '<p>x&#38;y &#x26;</p>', 'x&y', '<p><mark>x&#38;y</mark> &#x26;</p>'],
    ['text after a reference is plain text', '<p>&amp;amp;</p>', 'amp', '<p>&amp;<mark>amp</mark>;</p>'],
    ['a word spanning a reference and the next text', '<p>&amp;amp;</p>', '&amp', '<p><mark>&amp;amp</mark>;</p>'],
    ['three spaces mark nothing', '<p>a b</p>', '   ', '<p>a b</p>'],
    ['attributes holding the word are left alone', '<a href="/mark" title="mark">mark</a>', 'mark', '<a href="/mark" title="mark"><mark>mark</mark></a>'],
    ['code and links are marked too', '<pre><code>let x</code></pre><a href="x">let</a>', 'let', '<pre><code><mark>let</mark> x</code></pre><a href="x"><mark>let</mark></a>'],
    ['a word is not matched across a tag', '<p>fo<b>o</b></p>', 'foo', '<p>fo<b>o</b></p>'],
    ['a lone "<" followed by ">" later counts as a tag', '<p>1 < 2 > 0</p>', '2', '<p>1 < 2 > 0</p>'],
    ['"<>" is text', '<p>a <> b</p>', 'b', '<p>a <> <mark>b</mark></p>'],
    ['a word does not match inside an earlier mark', '<p>Market</p>', 'market ark', '<p><mark>Market</mark></p>'],
    ['unknown named references match nothing and stay whole', '<p>&copy; co</p>', 'co', '<p>&copy; <mark>co</mark></p>'],
    ['a no-break space in the query separates words', '<p>a&nbsp;b</p>', 'a\u00a0b', '<p><mark>a</mark>&nbsp;<mark>b</mark></p>'],
  ])('%s', (_case, html, query, expected) => {
    expect(highlightHtml(html, query)).toBe(expected);
  });
});

describe('escapeHtml', () => {
  it('escapes the four markup characters and leaves the apostrophe', () => {
    expect(escapeHtml(`<a href="x">Tom's & Jerry's</a>`)).toBe(
      '&lt;a href=&quot;x&quot;&gt;Tom\'s &amp; Jerry\'s&lt;/a&gt;',
    );
  });
});

-- The messages of the cashier's windows.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2192, '出纳还没有启用，请先设置启用期间、录入期初并启用出纳！', 'LANG_MSG_MESSAGE2192');
